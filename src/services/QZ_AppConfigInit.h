#pragma once
// Start-up configuration: the one component that lives for the whole run and starts the
// analytics client. The client keeps its events on this device (platform/analytics); it writes
// them only once the player has said yes to the tracking question, which is asked once (its
// answer saved under "qzTarnwickAnalytics") and can be changed later with the settings' stats
// switch (QZ_TrackingToggle).
//
// QZ_AnalyticsEvents is the game's vocabulary of events: a purchase record and the two
// reward-video design events.

#include "platform/core/Component.h"

#include <string>
#include <string_view>

namespace rr {

class Image;
class Text;

class QZ_AppConfigInit : public Component {
public:
    // --- Level data (scene-file fields) ---
    Ref<GameObject> trackingQuestion; // the question panel, shown while the player has not answered

    // --- Runtime state ---
    static inline Ref<QZ_AppConfigInit> instance;
    // The saved answer: 1 yes, 0 no; absent until the player answers.
    static constexpr const char* kTrackingKey = "qzTarnwickAnalytics";

    void awake() override;
    void start() override;

    // The player's answer to the question (or the settings switch): saved, applied at once.
    void SetTracking(bool allowed);
    // Whether the player has answered, and what.
    static bool TrackingAnswered();
    static bool TrackingAllowed();
};

// The settings' stats switch: shows whether events are recorded and flips the answer.
class QZ_TrackingToggle : public Component {
public:
    // --- Level data (scene-file fields) ---
    Ref<Text> label;                  // reads "ON" or "OFF"

    void onEnable() override;
    void Toggle();
    void Refresh();
};

class QZ_AnalyticsEvents {
public:
    static void SendPurchaseData(std::string_view currency, int price, std::string_view itemtype,
                                 std::string_view itemID, std::string_view carttype);
    static void ClickOnVideo();
    static void FinishVideo();
};

} // namespace rr
