// The save store: typed round trips, durability and damaged files, saves in play that take no
// new memory, and the file's bytes as the store has always written them.

#include "app/AllocationCounter.h"
#include "platform/core/Log.h"
#include "platform/save/SaveStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace rr {
namespace {

namespace fs = std::filesystem;

class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("rr-save-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string fileText() const {
        std::ifstream in(dir / SaveStore::kDefaultFile, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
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

// A level's end on a fresh profile, as the fade, the power bar, the coin count-up, a claimed gun
// and the tutorial save it: keys saved for the first time, a map saved the first time and then
// with a member added, a key saved again.
// The maps are the loadout's, made before (only the saves are counted).
const IntBoolMap kGunsOwned{{0, true}, {3, true}};
const IntBoolMap kGunsWithTheClaimed{{0, true}, {3, true}, {12, true}};

void saveALevelsEnd(SaveStore& s) {
    s.save("qzTarnwickRndItem", 1);
    s.save("qzTarnwickLastLevel", 2);
    s.save("qzTarnwickDoubleLose", 0);
    s.save("qzTarnwickPowerLeft", 12);
    s.save("qzTarnwickCoins", 75);
    s.save("qzTarnwickPlayerGuns", kGunsOwned);
    s.save("qzTarnwickPlayerGuns", kGunsWithTheClaimed);
    s.save("qzTarnwickPlayerGunFireDelay", 0.19f);
    s.save("profile.txt?tag=TUTORIAL_INDEX_TAG", 3);
    s.save("qzTarnwickMusic", false);
    s.save("qzTarnwickLastLevel", 3);
}

// The file the store wrote for saveALevelsEnd before its saves were made in place (taken from
// that store): the same keys in the same order, the same numbers, the same layout.
constexpr const char* kALevelsEndFile = R"({
 "profile.txt?tag=TUTORIAL_INDEX_TAG": {
  "type": "int",
  "value": 3
 },
 "qzTarnwickCoins": {
  "type": "int",
  "value": 75
 },
 "qzTarnwickDoubleLose": {
  "type": "int",
  "value": 0
 },
 "qzTarnwickLastLevel": {
  "type": "int",
  "value": 3
 },
 "qzTarnwickMusic": {
  "type": "bool",
  "value": false
 },
 "qzTarnwickPlayerGunFireDelay": {
  "type": "float",
  "value": 0.1899999976158142
 },
 "qzTarnwickPlayerGuns": {
  "type": "map<int,bool>",
  "value": {
   "0": true,
   "12": true,
   "3": true
  }
 },
 "qzTarnwickPowerLeft": {
  "type": "int",
  "value": 12
 },
 "qzTarnwickRndItem": {
  "type": "int",
  "value": 1
 }
})";

TEST_F(SaveStoreTest, ALevelsEndSavesTakeNoNewMemoryAndWriteTheFileAsBefore) {
    fs::create_directories(dir); // made at the first save ever, long before a level ends
    SaveStore s(dir);
    EXPECT_FALSE(s.keyExists("qzTarnwickCoins")); // the store reads its (missing) file
    const bool tracing = AllocationTrace::available();
    if (tracing) {
        AllocationTrace::enable();
        AllocationTrace::beginFrame();
    }
    const std::uint64_t before = heapAllocationCount();
    saveALevelsEnd(s);
    const std::uint64_t allocations = heapAllocationCount() - before;
    if (tracing) {
        AllocationTrace::commitFrame();
        if (allocations > 0) AllocationTrace::print(stdout, 5); // the sites, on failure
    }
    if (mallocCounted()) {
        EXPECT_EQ(allocations, 0u) << "heap allocations in a level end's saves";
    }
    EXPECT_EQ(fileText(), kALevelsEndFile);
    SaveStore fresh(dir);
    EXPECT_EQ(fresh.loadInt("qzTarnwickLastLevel").value, 3);
    EXPECT_EQ(fresh.loadIntBoolMap("qzTarnwickPlayerGuns").value, kGunsWithTheClaimed);
    EXPECT_FLOAT_EQ(fresh.loadFloat("qzTarnwickPlayerGunFireDelay").value, 0.19f);
}

// A file the store did not write itself (an older or newer game, a hand edit): entries with more
// than a type and a value, a type this store does not know, a map key with leading zeros, a
// float written as a whole number, text with escapes. Saving into it rewrites it as the store
// always did: an entry saved with its own type keeps its other members, one saved with another
// type (or a map, saved whole) is replaced, the rest is written back as read.
constexpr const char* kForeignFile = R"({
 "a": {"note": "kept", "type": "int", "value": 1},
 "b": {"type": "float", "value": 2, "zz": [1, 2]},
 "c": {"type": "map<int,bool>", "value": {"007": true, "1": false}, "by": "hand"},
 "d": {"type": "colour", "value": {"r": 1, "g": 0.5}},
 "e": {"type": "string", "value": "tab\t quote\" caf\u00e9"},
 "f": {"type": "bool", "value": true, "x": null},
 "g": {"type": "float", "value": 0.1},
 "i": {"type": "string", "value": "caf\u00e9 \u0001 \/"}
})";
constexpr const char* kForeignFileSaved = R"({
 "a": {
  "note": "kept",
  "type": "int",
  "value": 5
 },
 "b": {
  "type": "int",
  "value": 3
 },
 "c": {
  "type": "map<int,bool>",
  "value": {
   "2": true,
   "7": false
  }
 },
 "d": {
  "type": "colour",
  "value": {
   "g": 0.5,
   "r": 1
  }
 },
 "e": {
  "type": "string",
  "value": "new \"text\"\n"
 },
 "f": {
  "type": "float",
  "value": 1.5
 },
 "g": {
  "type": "float",
  "value": 0.1
 },
 "h": {
  "type": "string",
  "value": "added"
 },
 "i": {
  "type": "string",
  "value": "café \u0001 /"
 }
})";

TEST_F(SaveStoreTest, AFileFromElsewhereIsRewrittenAsBefore) {
    fs::create_directories(dir);
    std::ofstream(dir / SaveStore::kDefaultFile, std::ios::binary) << kForeignFile;
    SaveStore s(dir);
    s.save("a", 5);                                  // same type: "note" stays
    s.save("b", 3);                                  // float saved as int: the entry is replaced
    s.save("c", IntBoolMap{{7, false}, {2, true}});  // a map is saved whole
    s.save("e", std::string("new \"text\"\n"));  // same type: the string changes
    s.save("f", 1.5f);                               // bool saved as float: replaced, "x" goes
    s.save("h", std::string("added"));
    EXPECT_EQ(fileText(), kForeignFileSaved);
    EXPECT_EQ(SaveStore(dir).loadIntBoolMap("c").value, (IntBoolMap{{2, true}, {7, false}}));
}

} // namespace
} // namespace rr
