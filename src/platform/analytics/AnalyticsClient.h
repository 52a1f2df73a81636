#pragma once
// The analytics client, kept on the device. Nothing is ever sent anywhere: each event becomes
// one JSON line in "analytics.jsonl" beside the save file, for the player (or a developer) to
// read. Recording is off until the game switches it on, which it does only with the player's
// consent; events reported while it is off, or before initialise(), are dropped, not kept.
//
// A line: {"event": "AdsData:ClickOnVideo", "kind": "design", "fields": {}, "time": 12.5,
//          "frame": 750}
// "time" is the run's unscaled game time in seconds and "frame" its frame count: the game's
// own clock, so a run replays to the same lines.

#include <filesystem>
#include <string>
#include <string_view>

namespace rr {

class AnalyticsClient {
public:
    // The outcomes a tracking authorisation request can report.
    enum class TrackingStatus { NotDetermined, Restricted, Denied, Authorized };

    static constexpr const char* kFileName = "analytics.jsonl";

    // Starts the client. Events before this are dropped.
    static void initialize();
    static bool initialized();
    // Whether events are written (the player's consent). Off at start.
    static void setRecording(bool on);
    static bool recording();

    // A purchase record: exactly these five fields.
    static void addBusinessEvent(std::string_view currency, int amount, std::string_view itemType,
                                 std::string_view itemId, std::string_view cartType);
    static void addDesignEvent(std::string_view eventId);

    // Where the lines go: the save directory's analytics.jsonl.
    static std::filesystem::path filePath();
    // Back to the start state (not initialised, not recording), for a fresh runtime.
    static void reset();
};

} // namespace rr
