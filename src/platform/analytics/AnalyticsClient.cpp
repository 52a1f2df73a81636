#include "platform/analytics/AnalyticsClient.h"

#include "platform/core/Log.h"
#include "platform/core/StateReset.h"
#include "platform/save/SaveStore.h"
#include "platform/time/Time.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace rr {

namespace {
using Json = nlohmann::json;

struct ClientState {
    bool initialized = false;
    bool recording = false;
    bool warned = false; // one warning per run when the file cannot be written
};
ClientState g_client;

bool writing() { return g_client.initialized && g_client.recording; }

void writeLine(std::string_view event, std::string_view kind, Json fields) {
    if (!writing()) return;
    Json line = {{"event", std::string(event)},
                 {"kind", std::string(kind)},
                 {"fields", std::move(fields)},
                 {"time", Time::unscaledTimeAsDouble()},
                 {"frame", Time::frameCount()}};
    const std::filesystem::path path = AnalyticsClient::filePath();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
    out.flush();
    if (!out && !g_client.warned) {
        g_client.warned = true;
        log::warning("analytics: cannot write {}", path.string());
    }
}
} // namespace

void AnalyticsClient::initialize() { g_client.initialized = true; }
bool AnalyticsClient::initialized() { return g_client.initialized; }
void AnalyticsClient::setRecording(bool on) { g_client.recording = on; }
bool AnalyticsClient::recording() { return g_client.recording; }

void AnalyticsClient::addBusinessEvent(std::string_view currency, int amount, std::string_view itemType,
                                       std::string_view itemId, std::string_view cartType) {
    // The fields are built only when they are written: play reports events whether or not the
    // player allowed the recording, and one that is not written costs nothing.
    if (!writing()) return;
    writeLine("business", "business",
              {{"currency", std::string(currency)},
               {"amount", amount},
               {"itemType", std::string(itemType)},
               {"itemId", std::string(itemId)},
               {"cartType", std::string(cartType)}});
}

void AnalyticsClient::addDesignEvent(std::string_view eventId) {
    if (!writing()) return;
    writeLine(eventId, "design", Json::object());
}

std::filesystem::path AnalyticsClient::filePath() { return SaveStore::instance().directory() / kFileName; }

// Clears warned as well, so a fresh run can warn once more.
void AnalyticsClient::reset() { g_client = {}; }

// Each run asks afresh: the start-up component starts the client and applies the saved answer.
RR_RESET_ON_NEW_RUNTIME { AnalyticsClient::reset(); }

} // namespace rr
