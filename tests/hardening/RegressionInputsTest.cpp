// Every input kept in tests/hardening/inputs (the fuzzers' findings and hand-made hostile
// files) is loaded the way the game loads it: none may crash, hang or trip a sanitizer, and each
// must give the error its entry in expected.json names ("" for an input that must load
// cleanly). A new finding is added by dropping the file in the folder of its loader and giving
// it an entry.

#include "fuzz/FuzzInputs.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>

namespace rr {
namespace {

namespace fs = std::filesystem;

const fs::path kInputs = RR_HARDENING_INPUTS;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RegressionInputsTest, EveryKeptInputGivesItsError) {
    const nlohmann::json expected = nlohmann::json::parse(readFile(kInputs / "expected.json"));
    std::set<std::string> seen;
    int loaded = 0;
    for (const auto& folder : fs::directory_iterator(kInputs)) {
        if (!folder.is_directory()) continue;
        const auto kind = fuzz::kindNamed(folder.path().filename().string());
        ASSERT_TRUE(kind) << folder.path() << " is not the folder of a loader";
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const std::string key = folder.path().filename().string() + "/" + entry.path().filename().string();
            seen.insert(key);
            ASSERT_TRUE(expected.contains(key)) << key << " has no entry in expected.json";
            const std::string errors = fuzz::loadInput(*kind, readFile(entry.path()));
            const std::string want = expected[key].get<std::string>();
            if (want.empty()) EXPECT_EQ(errors, "") << key;
            else EXPECT_THAT(errors, testing::HasSubstr(want)) << key;
            ++loaded;
        }
    }
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_TRUE(seen.count(it.key())) << it.key() << " is listed but missing";
    EXPECT_GT(loaded, 0);
}

} // namespace
} // namespace rr
