// Hostile and broken save files and save directories: the file is kept aside, the game starts
// on its defaults saying so once, and later saves work and stay small.

#include "platform/core/Log.h"
#include "platform/save/SaveStore.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace rr {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Puts a damaged or odd file where SaveStore expects its save, opens a store on the directory and
// checks both its answers and what is left on disk. Each test works in an empty directory, made in
// SetUp and removed in TearDown. expectKeptAside is the shared check: one store must start empty
// and save twice, then a second store must read the result back, so a value held only in memory
// would not pass. Tests that loop over inputs recreate the directory each time, because the check
// expects the name ".broken-1".
class SaveInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests run in parallel processes do not delete
        // each other's files.
        dir = fs::temp_directory_path() /
              ("rr-hardening-save-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path file() const { return dir / SaveStore::kDefaultFile; }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // store opens the file.
    void write(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }
    std::string read(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A fresh store on the directory must start on defaults, keep the old file as ".broken-1"
    // and say so once; a save afterwards must work.
    void expectKeptAside(const std::string& why) {
        // Created before the store so that messages logged while it opens are counted too.
        LogCapture logs;
        {
            SaveStore s(dir);
            EXPECT_FALSE(s.keyExists("qzTarnwickCoins")) << why;
            s.save("qzTarnwickCoins", 7);
            // A second save must replace the file the first one wrote, and must not repeat the
            // message counted below.
            s.save("qzTarnwickCoins", 8);
        }
        EXPECT_EQ(logs.count("starting from defaults"), 1) << why;
        EXPECT_TRUE(logs.contains(file().string(), LogLevel::Error)) << why;
        // symlink_status looks at the entry itself and not at its target, which matters when the
        // file kept aside is a link.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "qzdt.json.broken-1"))) << why;
        EXPECT_EQ(SaveStore(dir).loadInt("qzTarnwickCoins").valueOr(0), 8) << why;
        // The new file holds one small number, so a larger size would mean that content of the
        // broken file was carried over.
        EXPECT_LT(fs::file_size(file()), 200u) << why;
    }
    fs::path dir;
};

TEST_F(SaveInputTest, ADeeplyNestedValueIsKeptAsideInsteadOfCrashingEverySave) {
    // It parsed, so it was never kept aside: every later save crashed in the recursive dump
    // (and written indented it grew with the square of the depth).
    std::string deep = R"({"qzTarnwickCoins": {"type": "int", "value": 1}, "mod": {"type": "blob", "value": )";
    for (int i = 0; i < 50000; ++i) deep += "[";
    for (int i = 0; i < 50000; ++i) deep += "]";
    write(deep + "}}");
    expectKeptAside("deep nesting");
    // The string lacks the two closing braces added when it was written, hence the 2.
    EXPECT_EQ(read(dir / "qzdt.json.broken-1").size(), deep.size() + 2) << "kept byte for byte";
}

TEST_F(SaveInputTest, ValuesThatDoNotFitTheirTypeMakeTheFileBroken) {
    // Several are valid JSON that the named type cannot hold: 3e9 is above the int limit of
    // 2147483647, and 1e39 fits a double but not a float.
    const char* entries[] = {
        R"({"type": "int", "value": 1e300})",   R"({"type": "int", "value": 3e9})",
        R"({"type": "int", "value": true})",    R"({"type": "int", "value": 2.5})",
        R"({"type": "int", "value": [[1]]})",   R"({"type": "float", "value": "fast"})",
        R"({"type": "float", "value": 1e39})",  R"({"type": "float", "value": 1e999})",  R"({"type": "bool", "value": 1})",
        R"({"type": "string", "value": 5})",    R"({"type": "map<int,bool>", "value": {"x": true}})",
        R"({"type": "map<int,bool>", "value": {"99999999999": true}})", R"({"type": "map<int,bool>", "value": {"1": 1}})",
    };
    for (const char* entry : entries) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        write(std::string(R"({"qzTarnwickCoins": )") + entry + "}");
        expectKeptAside(entry);
    }
}

TEST_F(SaveInputTest, TypedLoadsNeverConvertAcrossTypes) {
    SaveStore s(dir);
    s.save("n", 3);
    s.save("f", 2.5f);
    s.save("b", true);
    EXPECT_EQ(s.loadBool("n").error, SaveError::WrongType);
    EXPECT_EQ(s.loadInt("b").error, SaveError::WrongType) << "true is not 1";
    EXPECT_EQ(s.loadInt("f").error, SaveError::WrongType);
    // A float could hold 3 exactly, yet the load is refused: the stored type decides, not the
    // value.
    EXPECT_EQ(s.loadFloat("n").error, SaveError::WrongType);
    EXPECT_EQ(s.loadInt("n").value, 3);
}

TEST_F(SaveInputTest, SomethingOtherThanARegularFileIsNeitherReadNorFollowed) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    // The last case is 5,242,880 spaces followed by an empty object, which is valid JSON, so only
    // its size can make it refused.
    const Case cases[] = {
        // A FIFO blocked the game in open(); a link to /dev/zero read until bad_alloc.
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a directory", [](const fs::path& p) { fs::create_directories(p); }},
        {"a file of 5 MB", [](const fs::path& p) { std::ofstream(p) << std::string(5u << 20, ' ') << "{}"; }},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(file());
        expectKeptAside(c.what);
    }
}

TEST_F(SaveInputTest, TheTemporaryFileNeverFollowsALinkPlacedAtItsName) {
    // The victim lies beside the test directory, where TearDown does not reach, so the test
    // removes it itself.
    const fs::path victim = dir.parent_path() / (dir.filename().string() + "-victim");
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, dir / "qzdt.json.tmp");
    {
        SaveStore s(dir);
        s.save("qzTarnwickCoins", 5);
    }
    EXPECT_EQ(read(victim), "precious") << "the save wrote through the link";
    EXPECT_EQ(SaveStore(dir).loadInt("qzTarnwickCoins").valueOr(0), 5);
    // A link renamed into place would also read back as 5, so the kind of file is checked
    // separately.
    EXPECT_FALSE(fs::is_symlink(file()));
    fs::remove(victim);
}

TEST_F(SaveInputTest, KeptAsideFilesAreNeverOverwritten) {
    // The 10,000th broken file replaced the 9,999th.
    for (int n = 1; n <= 9999; ++n) std::ofstream(dir / ("qzdt.json.broken-" + std::to_string(n))) << n;
    write("{ not json");
    LogCapture logs;
    SaveStore s(dir);
    EXPECT_FALSE(s.keyExists("x"));
    EXPECT_EQ(read(dir / "qzdt.json.broken-9999"), "9999");
    EXPECT_EQ(read(dir / "qzdt.json.broken-10000"), "{ not json");
}

TEST_F(SaveInputTest, ADirectoryThatCannotBeWrittenIsReportedOnceAndPlayGoesOn) {
    // A regular file in the directory's place makes the writes fail even for root, whom permission
    // bits would not stop.
    const fs::path blocked = dir / "blocked";
    std::ofstream(blocked) << "a file where the save directory should be";
    LogCapture logs;
    SaveStore s(blocked);
    for (int i = 0; i < 5; ++i) s.save("qzTarnwickCoins", i);
    // The loop's last value is 4; the fallback of -1 would show that nothing was kept.
    EXPECT_EQ(s.loadInt("qzTarnwickCoins").valueOr(-1), 4) << "the values are kept for this run";
    EXPECT_EQ(logs.count("progress is not kept until the save directory can be written"), 1);
    EXPECT_TRUE(logs.contains(blocked.string(), LogLevel::Error));
}

} // namespace
} // namespace rr
