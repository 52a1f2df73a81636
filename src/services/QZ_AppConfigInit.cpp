/*
 * Carries the player's recording answer between the save store, the analytics client and the
 * screen. The saved value is what start and the settings switch read back, while SetTracking is
 * the one place that writes it and passes it on to the client. awake settles which component is
 * the instance before start acts on it.
 */
#include "services/QZ_AppConfigInit.h"

#include "platform/analytics/AnalyticsClient.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/save/SaveStore.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/ui/Graphic.h"

namespace rr {

void QZ_AppConfigInit::awake() {
    if (instance && instance.get() != this) {
        destroy(gameObject());
        return;
    }
    instance = this;
    gameObject()->dontDestroyOnLoad();
}

void QZ_AppConfigInit::start() {
    // A duplicate turned away in awake must not initialize the client again, should its start
    // still run.
    if (instance.get() != this) return;
    // No platform here has an operating-system tracking prompt, so the client starts at once;
    // whether it writes anything is the player's answer below.
    AnalyticsClient::initialize();
    const bool answered = TrackingAnswered();
    // No answer and a saved 0 both leave recording off; they differ only in whether the question
    // shows.
    AnalyticsClient::setRecording(answered && TrackingAllowed());
    if (GameObject* question = trackingQuestion.get()) question->setActive(!answered);
}

// A saved 0 counts as an answer too, because only the success of the load is tested.
bool QZ_AppConfigInit::TrackingAnswered() { return SaveStore::instance().loadInt(kTrackingKey).ok(); }

bool QZ_AppConfigInit::TrackingAllowed() { return SaveStore::instance().loadInt(kTrackingKey).valueOr(0) == 1; }

void QZ_AppConfigInit::SetTracking(bool allowed) {
    SaveStore::instance().save(kTrackingKey, allowed ? 1 : 0);
    AnalyticsClient::setRecording(allowed);
    if (GameObject* question = trackingQuestion.get()) question->setActive(false);
    log::info("analytics: recording {} (kept in {})", allowed ? "on" : "off", AnalyticsClient::filePath().string());
}

void QZ_TrackingToggle::onEnable() { Refresh(); }

void QZ_TrackingToggle::Toggle() {
    // An unanswered question reads as not allowed, so the first toggle turns recording on.
    const bool on = !QZ_AppConfigInit::TrackingAllowed();
    if (QZ_AppConfigInit* config = QZ_AppConfigInit::instance.get()) config->SetTracking(on);
    else log::warningOn(gameObject(), "no start-up component to keep the stats answer");
    // Reads the saved answer again instead of using the wanted value, so the label does not flip
    // when no component was there to keep it.
    Refresh();
}

void QZ_TrackingToggle::Refresh() {
    if (Text* t = label.get()) t->text = QZ_AppConfigInit::TrackingAllowed() ? "ON" : "OFF";
}

// The answer is not checked here: the client's recording switch, set by start and SetTracking,
// governs what is written.
void QZ_AnalyticsEvents::SendPurchaseData(std::string_view currency, int price, std::string_view itemtype,
                                          std::string_view itemID, std::string_view carttype) {
    AnalyticsClient::addBusinessEvent(currency, price, itemtype, itemID, carttype);
}

void QZ_AnalyticsEvents::ClickOnVideo() { AnalyticsClient::addDesignEvent("AdsData:ClickOnVideo"); }

void QZ_AnalyticsEvents::FinishVideo() { AnalyticsClient::addDesignEvent("AdsData:VideoSeen"); }

RR_REGISTER_COMPONENT(QZ_AppConfigInit, t) {
    t.field("trackingQuestion", &QZ_AppConfigInit::trackingQuestion);
    t.action("SetTracking", &QZ_AppConfigInit::SetTracking);
}

RR_REGISTER_COMPONENT(QZ_TrackingToggle, t) {
    t.field("label", &QZ_TrackingToggle::label);
    t.action("Toggle", &QZ_TrackingToggle::Toggle);
}

} // namespace rr
