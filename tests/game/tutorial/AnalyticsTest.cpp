// Start-up and analytics: the client writes one JSON line per event beside the save file, only
// once the player has said yes to the statistics question; the answer persists and the
// settings switch changes it; the start-up component is one per run.

#include "game/support/LevelFixture.h"

#include "platform/analytics/AnalyticsClient.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/Graphic.h"
#include "services/QZ_AppConfigInit.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace rr::test {
namespace {

// Adds the start-up component, its question and the settings switch to a small level, and reads
// back the event file that the client writes.
class AnalyticsTest : public LevelFixture {
protected:
    // May be called more than once in a test to stand for a later level or run. The question
    // starts inactive, so seeing it active means that the component showed it. The two frames give
    // start-up code time to run.
    void loadWithConfig() {
        LevelSpec spec;
        spec.extraObjects = R"(
          {"id": "appConfig", "name": "AppConfig", "components": [
             {"type": "QZ_AppConfigInit", "fields": {"trackingQuestion": "#question"}}],
           "children": [{"id": "question", "name": "Question", "active": false}]},
          {"name": "Switch", "components": [{"type": "QZ_TrackingToggle", "fields": {"label": "#switchLabel"}}],
           "children": [{"id": "switchLabel", "name": "Label", "components": [{"type": "RectTransform"},
                                                                              {"type": "Text"}]}]})";
        load(spec);
        frames(2);
    }
    void TearDown() override {
        LevelFixture::TearDown();
        // The static instance outlives the fixture; clearing it keeps one test's component from
        // reaching the next.
        QZ_AppConfigInit::instance.reset();
    }
    QZ_AppConfigInit* config() const { return QZ_AppConfigInit::instance.get(); }
    bool questionShown() const { return config()->trackingQuestion->activeSelf(); }
    // Reads the file afresh on each call. A missing file gives an empty list, and a line that is
    // not valid JSON throws and fails the test.
    std::vector<nlohmann::json> lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(AnalyticsClient::filePath());
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    static void sendAll() {
        QZ_AnalyticsEvents::ClickOnVideo();
        QZ_AnalyticsEvents::FinishVideo();
        QZ_AnalyticsEvents::SendPurchaseData("coins", 150, "gun", "3", "shop");
    }
};

TEST_F(AnalyticsTest, NothingIsWrittenUntilThePlayerSaysYes) {
    loadWithConfig();
    EXPECT_TRUE(AnalyticsClient::initialized());
    EXPECT_TRUE(questionShown()) << "asked on a fresh save";
    sendAll();
    // Checks that the file is absent, which is stricter than finding it empty.
    EXPECT_FALSE(std::filesystem::exists(AnalyticsClient::filePath()));

    config()->SetTracking(true);
    EXPECT_FALSE(questionShown());
    // The fallback of -1 tells an unsaved answer from a saved no, which is 0.
    EXPECT_EQ(SaveStore::instance().loadInt(QZ_AppConfigInit::kTrackingKey).valueOr(-1), 1);
    // Moves the clock on, so the check below for a time over 0.5 cannot pass on a stamp stuck at
    // zero.
    seconds(0.5f);
    sendAll();
    const auto got = lines();
    // Six events were sent but three are recorded: those from before the yes are dropped, not held
    // back and written later.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0]["event"], "AdsData:ClickOnVideo");
    EXPECT_EQ(got[1]["event"], "AdsData:VideoSeen");
    EXPECT_EQ(got[2]["kind"], "business");
    // Compares the whole object, so an extra field fails as well as a missing one.
    EXPECT_EQ(got[2]["fields"], nlohmann::json({{"currency", "coins"}, {"amount", 150}, {"itemType", "gun"},
                                                {"itemId", "3"}, {"cartType", "shop"}}));
    // The game's own clock: the run's unscaled seconds and frames, not the wall clock.
    EXPECT_NEAR(got[0]["time"].get<double>(), Time::unscaledTimeAsDouble(), 1e-6);
    // No frame runs between sending and this check, so the counts must match exactly.
    EXPECT_EQ(got[0]["frame"].get<std::uint64_t>(), Time::frameCount());
    EXPECT_GT(got[0]["time"].get<double>(), 0.5);
    EXPECT_EQ(AnalyticsClient::filePath().parent_path(), SaveStore::instance().directory());
}

TEST_F(AnalyticsTest, ANoIsKeptAndNothingIsEverWritten) {
    loadWithConfig();
    config()->SetTracking(false);
    sendAll();
    // The next run (a new runtime over the same save): not asked again, still off.
    runtime.reset();
    // Cleared between the two runtimes, so the second load starts without an instance, as a new
    // process would.
    QZ_AppConfigInit::instance.reset();
    runtime = std::make_unique<Runtime>();
    SaveStore::configure(saveDir); // a new runtime reads the save directory afresh
    loadWithConfig();
    EXPECT_FALSE(questionShown());
    EXPECT_FALSE(AnalyticsClient::recording());
    sendAll();
    // One check covers both runs, since they share saveDir and nothing empties it between them.
    EXPECT_FALSE(std::filesystem::exists(AnalyticsClient::filePath()));
}

TEST_F(AnalyticsTest, TheSettingsSwitchTurnsRecordingOnAndOff) {
    // Saved before the level loads, so the component finds a yes already there and has no need to
    // ask.
    SaveStore::instance().save(QZ_AppConfigInit::kTrackingKey, 1);
    loadWithConfig();
    EXPECT_FALSE(questionShown());
    EXPECT_TRUE(AnalyticsClient::recording());
    auto* toggle = runtime->find("Switch")->getComponent<QZ_TrackingToggle>();
    EXPECT_EQ(toggle->label->text, "ON");
    QZ_AnalyticsEvents::ClickOnVideo();
    toggle->Toggle();
    EXPECT_EQ(toggle->label->text, "OFF");
    EXPECT_EQ(SaveStore::instance().loadInt(QZ_AppConfigInit::kTrackingKey).valueOr(-1), 0);
    QZ_AnalyticsEvents::ClickOnVideo();
    toggle->Toggle();
    QZ_AnalyticsEvents::FinishVideo();
    const auto got = lines();
    // Of the events sent while on, off and on again, the first and third remain.
    ASSERT_EQ(got.size(), 2u) << "the event sent while off is not kept for later";
    EXPECT_EQ(got[1]["event"], "AdsData:VideoSeen");
}

TEST_F(AnalyticsTest, OneStartUpComponentSurvivesLevelLoads) {
    loadWithConfig();
    QZ_AppConfigInit* first = config();
    // The static instance is deliberately not cleared here, unlike in the new-run test, so the
    // second copy meets the first.
    loadWithConfig(); // the next level carries its own copy
    frames(2);
    EXPECT_EQ(config(), first);
    std::vector<QZ_AppConfigInit*> all;
    findObjectsOfType(all);
    // Matching pointers alone would not reveal a second copy still alive beside the first, so the
    // objects are counted too.
    EXPECT_EQ(all.size(), 1u);
}

} // namespace
} // namespace rr::test
