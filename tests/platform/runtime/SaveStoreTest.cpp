// The save store: typed round trips, durability and damaged files.

#include "platform/core/Log.h"
#include "platform/save/SaveStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace rr {
namespace {

namespace fs = std::filesystem;

// Exercises the save store through real files in a temporary directory. A test writes values with
// one SaveStore and, where persistence matters, reads them with a second instance on the same
// directory, so the result must have come from disk. The file is qzdt.json; an interrupted write
// leaves a .tmp beside it, and a damaged file is moved to a numbered .broken name. Load results
// carry a value and an error, so a missing key or a wrong type is reported without an exception.
class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Naming the directory after the running test keeps the tests' files apart. It is also
        // cleared here, since an aborted run may have skipped TearDown.
        dir = fs::temp_directory_path() / ("rr-save-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(SaveStoreTest, EveryTypeRoundTripsThroughTheFile) {
    {
        SaveStore s(dir);
        // Opening a store does not create the file; the first save does.
        EXPECT_FALSE(s.fileExists());
        s.save("qzTarnwickCoins", 50);
        s.save("qzTarnwickPlayerGunPower", 5.5f);
        s.save("flag", true);
        s.save("name", std::string("Crossbow"));
        // The false entry matters: it must come back as a stored key with value false, not vanish
        // as if it were absent.
        s.save("qzTarnwickPlayerProjectile", IntBoolMap{{0, true}, {3, false}, {7, true}});
        EXPECT_TRUE(s.fileExists("qzdt.json"));
    }
    SaveStore fresh(dir); // read back from disk, not from a cache
    EXPECT_EQ(fresh.loadInt("qzTarnwickCoins").value, 50);
    EXPECT_FLOAT_EQ(fresh.loadFloat("qzTarnwickPlayerGunPower").value, 5.5f);
    EXPECT_TRUE(fresh.loadBool("flag").value);
    EXPECT_EQ(fresh.loadString("name").value, "Crossbow");
    const auto map = fresh.loadIntBoolMap("qzTarnwickPlayerProjectile");
    ASSERT_TRUE(map.ok());
    EXPECT_EQ(map.value, (IntBoolMap{{0, true}, {3, false}, {7, true}}));
    EXPECT_TRUE(fresh.keyExists("flag"));
    EXPECT_FALSE(fresh.keyExists("missing"));
}

TEST_F(SaveStoreTest, MissingKeysAndWrongTypesAreErrorValues) {
    SaveStore s(dir);
    s.save("coins", 10);
    EXPECT_EQ(s.loadInt("nothing").error, SaveError::Missing);
    // The stored type must match exactly: the whole number 10 is not converted to a float,
    // although it could be without loss.
    EXPECT_EQ(s.loadFloat("coins").error, SaveError::WrongType);
    EXPECT_EQ(s.loadString("coins").error, SaveError::WrongType);
    EXPECT_EQ(s.loadIntBoolMap("coins").error, SaveError::WrongType);
    EXPECT_EQ(s.loadInt("coins").valueOr(-1), 10);
    EXPECT_EQ(s.loadInt("nothing").valueOr(-1), -1);
}

TEST_F(SaveStoreTest, ACrashBeforeTheRenameLeavesTheOldFileWhole) {
    {
        SaveStore s(dir);
        s.save("qzTarnwickLastLevel", 7);
        // Installed after the first save, so 7 is already in the real file. Returning false stops
        // the next save between writing the temporary file and renaming it over qzdt.json, so 8
        // reaches only the .tmp.
        s.setBeforeRenameHook([] { return false; }); // the process "dies" here
        s.save("qzTarnwickLastLevel", 8);
    }
    EXPECT_TRUE(fs::exists(dir / "qzdt.json.tmp")) << "the interrupted write stays a temporary file";
    SaveStore after(dir);
    EXPECT_EQ(after.loadInt("qzTarnwickLastLevel").value, 7);
    // A leftover temporary file must not block later saves. This store has no hook, so its rename
    // goes through.
    after.save("qzTarnwickLastLevel", 9);
    SaveStore again(dir);
    EXPECT_EQ(again.loadInt("qzTarnwickLastLevel").value, 9);
}

TEST_F(SaveStoreTest, AnUnreadableFileIsKeptAsideAndDefaultsApply) {
    // Three kinds of damage: text cut off in mid-value, valid JSON whose top level is not an
    // object, and an entry that is a bare number instead of an object with a type.
    const char* damaged[] = {"{ \"qzTarnwickCoins\": {\"type\": \"int\", \"val", "[1, 2, 3]",
                             "{\"qzTarnwickCoins\": 5}"};
    int n = 0;
    for (const char* text : damaged) {
        ++n;
        fs::create_directories(dir);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the store reads it.
        std::ofstream(dir / "qzdt.json") << text;
        LogCapture logs;
        SaveStore s(dir);
        EXPECT_FALSE(s.keyExists("qzTarnwickCoins")) << text;
        EXPECT_TRUE(logs.contains((dir / "qzdt.json").string(), LogLevel::Error)) << text;
        const fs::path aside = dir / ("qzdt.json.broken-" + std::to_string(n));
        ASSERT_TRUE(fs::exists(aside)) << text;
        std::ifstream in(aside);
        // The extra parentheses around the first iterator stop this from being parsed as a
        // function declaration. Stream buffer iterators keep whitespace, so the comparison covers
        // the exact text.
        std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, text) << "the damaged file is kept byte for byte";
        s.save("qzTarnwickCoins", 50);
        EXPECT_EQ(SaveStore(dir).loadInt("qzTarnwickCoins").value, 50);
        // The copies put aside stay in the directory, which is why the suffix rises with n:
        // broken-1, then broken-2, then broken-3.
        fs::remove(dir / "qzdt.json");
    }
}

TEST_F(SaveStoreTest, FileExistsTakesPlainNamesOnly) {
    SaveStore s(dir);
    s.save("k", 1);
    fs::create_directories(dir.parent_path() / "outside");
    // This file really exists, so the false result for the relative path below must come from the
    // rule on names and not from a failed lookup.
    std::ofstream(dir.parent_path() / "outside" / "secret.json") << "{}";
    EXPECT_TRUE(s.fileExists("qzdt.json"));
    EXPECT_FALSE(s.fileExists("../outside/secret.json"));
    EXPECT_FALSE(s.fileExists("/etc/passwd"));
    EXPECT_FALSE(s.fileExists(".."));
    // The folder lies beside the test directory, not inside it, so TearDown would leave it behind.
    fs::remove_all(dir.parent_path() / "outside");
}

} // namespace
} // namespace rr
