/*
 * Feeds arbitrary bytes to one of five loaders, chosen by kind, and returns the warnings and
 * errors logged on the way. Scenes, templates and replays run for a few frames in a runtime built
 * for that input; data files are tried against the registered types, and saves are read, rewritten
 * and read again. Refused input ends as a log line, while a replay that does not survive being
 * written back aborts the process. The layers and the scratch folder are set up once and shared by
 * later inputs.
 */
#include "fuzz/FuzzInputs.h"

#include "app/Replay.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/save/SaveStore.h"
#include "platform/scenefile/Assets.h"
#include "platform/scenefile/DataAsset.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/scenefile/SceneManager.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/window/Screen.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace rr::fuzz {

namespace fs = std::filesystem;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// The flag is set before loading, so a failed load is not tried again for the next input. The
// failure text is dropped and the default layers stand in.
void prepareOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    std::string error;
    if (!Layers::load(error)) Layers::loadDefaults();
}

// Relies on LogLevel rising with severity. An empty result means nothing at Warning or above was
// logged.
std::string collect(const LogCapture& logs) {
    std::string out;
    for (const LogLine& l : logs.lines())
        if (l.level >= LogLevel::Warning) out += l.text + "\n";
    return out;
}

// A folder of this process for save files, removed at exit.
struct ScratchFolder {
    fs::path dir;
    ScratchFolder() {
        // mkdtemp replaces the X's in the string itself, so it needs a writable buffer. It returns
        // null on failure, and then a fixed folder name is used.
        std::string pattern = (fs::temp_directory_path() / "rr-fuzz-save-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        dir = made ? fs::path(made) : fs::temp_directory_path() / "rr-fuzz-save";
    }
    ~ScratchFolder() {
        // With an error code remove_all reports failure instead of throwing; an exception leaving
        // a destructor would end the process.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// The folder is made at the first call and stays the same for the whole process.
const fs::path& saveDirectory() {
    static const ScratchFolder folder;
    return folder.dir;
}

// A runtime whose game saves (the menus, a finished level) go to a scratch folder, never to the
// player's save directory.
struct ScratchRuntime {
    Runtime runtime;
    ScratchRuntime() { SaveStore::configure(saveDirectory() / "game"); }
};

void loadScene(std::string_view text) {
    ScratchRuntime scratch;
    Runtime& runtime = scratch.runtime;
    // Text that does not load skips the frames, but quit runs either way.
    if (SceneManager::loadFromString(text, "fuzzed.json"))
        for (int i = 0; i < 2; ++i) runtime.tick(kFrame);
    runtime.quit();
}

void loadTemplate(std::string_view text) {
    ScratchRuntime scratch;
    Runtime& runtime = scratch.runtime;
    std::string error;
    TemplateRef t = Resources::templateFromString("Fuzzed", text, error);
    if (!t) {
        log::error("{}", error);
        return;
    }
    if (instantiate(t, Vec3(0), Quat(1, 0, 0, 0))) runtime.tick(kFrame);
    runtime.quit();
}

// The text is parsed once, then tried as each type that has a folder of its name under data, so
// one input can log several errors.
void loadData(std::string_view text) {
    Json doc;
    std::string error;
    if (!Assets::parseJson(text, "fuzzed.json", doc, error)) {
        log::error("{}", error);
        return;
    }
    std::error_code ec;
    for (const auto& dir : fs::directory_iterator(Assets::root() / "data", ec)) {
        const TypeInfo* info = TypeRegistry::instance().find(dir.path().filename().string());
        if (!info) continue;
        // A new context for each type keeps one type's error out of the next one's message.
        LoadContext ctx("fuzzed.json");
        if (!DataAssets::fromJson(info->type, doc, ctx)) log::error("{}", ctx.error());
    }
}

void loadSave(std::string_view bytes) {
    const fs::path dir = saveDirectory() / "input";
    std::error_code ec;
    // Emptied first, so nothing an earlier input saved can affect this one.
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    // The stream is a temporary: it closes at the end of this statement, which puts the bytes on
    // disk before a store opens the folder.
    std::ofstream(dir / SaveStore::kDefaultFile, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    {
        SaveStore store(dir);
        // Every key is read as every type, so a stored value also meets requests for types it does
        // not have.
        for (const char* key : {"qzTarnwickCoins", "qzTarnwickLastLevel", "qzTarnwickPlayerProjectile", "qzTarnwickSound"}) {
            (void)store.loadInt(key);
            (void)store.loadFloat(key);
            (void)store.loadBool(key);
            (void)store.loadString(key);
            (void)store.loadIntBoolMap(key);
        }
        store.save("qzTarnwickCoins", 1);
    }
    SaveStore again(dir);
    // A missing or unreadable value becomes 0, so it fails this check just as a wrong number does.
    if (again.loadInt("qzTarnwickCoins").valueOr(0) != 1) log::error("the save written after the input was not read back");
}
// A property every accepted input must keep, broken: the fuzzer only sees crashes, so this is one.
[[noreturn]] void broken(const std::string& what, std::string_view input) {
    // The precision limits the print to the input's size, as a string_view need not end in a zero;
    // a zero byte inside it still ends the print early.
    std::fprintf(stderr, "broken: %s\n--- the input ---\n%.*s\n---\n", what.c_str(), static_cast<int>(input.size()), input.data());
    std::abort();
}

void loadReplay(std::string_view bytes) {
    Replay replay;
    std::string error;
    if (!Replay::parse(std::string(bytes), "fuzzed.replay", replay, error)) {
        log::error("{}", error);
        return;
    }
    // What --record would write of it reads back as the same replay.
    const std::string written = replay.text();
    // The two written texts are compared, not the text with the input, which may spell the same
    // replay differently.
    Replay again;
    if (!Replay::parse(written, "written.replay", again, error)) broken("the replay written back does not read: " + error, bytes);
    if (again.text() != written) broken("the replay written back reads as another replay", bytes);
    // Its input goes into a runtime as --replay feeds it, a frame for each frame with events
    // (the frames between change nothing the player does).
    ScratchRuntime scratch;
    // Must come before the move below; from then on the replay is reached through the player.
    Screen::setSize(replay.screenWidth, replay.screenHeight);
    ReplayPlayer player(std::move(replay));
    std::uint64_t last = 0;
    for (const ReplayEvent& e : player.replay().events) {
        // Events sharing a frame get one tick: frames 3, 3, 7 give two, for 3 and 7.
        if (e.frame == last) continue;
        last = e.frame;
        scratch.runtime.tick(player.beforeFrame(e.frame));
    }
    scratch.runtime.quit();
}
} // namespace

std::optional<InputKind> kindNamed(std::string_view name) {
    // Matches against nameOf, so the spellings live in one place, but a new kind must be added to
    // this list to be found.
    for (InputKind k : {InputKind::Scene, InputKind::Template, InputKind::Data, InputKind::Save, InputKind::Replay})
        if (name == nameOf(k)) return k;
    return std::nullopt;
}

const char* nameOf(InputKind kind) {
    switch (kind) {
    case InputKind::Scene: return "scene";
    case InputKind::Template: return "template";
    case InputKind::Data: return "data";
    case InputKind::Save: return "save";
    case InputKind::Replay: return "replay";
    }
    return "?";
}

std::string loadInput(InputKind kind, std::string_view bytes) {
    prepareOnce();
    // Starts after the one-time setup, so that logging stays out of the result, and must live
    // until collect has read it.
    LogCapture logs;
    switch (kind) {
    case InputKind::Scene: loadScene(bytes); break;
    case InputKind::Template: loadTemplate(bytes); break;
    case InputKind::Data: loadData(bytes); break;
    case InputKind::Save: loadSave(bytes); break;
    case InputKind::Replay: loadReplay(bytes); break;
    }
    return collect(logs);
}

} // namespace rr::fuzz
