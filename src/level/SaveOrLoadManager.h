#pragma once
// The tag store: a few values saved under "profile.txt?tag=" followed by a tag, through the
// save store. One instance survives level loads; later copies remove themselves.

#include "platform/core/Component.h"

#include <optional>
#include <string>
#include <string_view>

namespace rr {

class SaveOrLoadManager : public Component {
public:
    static inline Ref<SaveOrLoadManager> instance;

    static constexpr const char* kKeyPrefix = "profile.txt?tag=";
    static constexpr const char* kCoinsTag = "COINS_TAG";
    static constexpr const char* kTutorialIndexTag = "TUTORIAL_INDEX_TAG";

    void awake() override;

    // -1 when the tag is absent or does not hold an int.
    int getInt(std::string_view tag) const;
    void setInt(int value, std::string_view tag);
    // None when absent or not a string.
    std::optional<std::string> getString(std::string_view tag) const;
    void setString(const std::string& value, std::string_view tag);
    // False when absent or not a bool.
    bool getBool(std::string_view tag) const;
    void setBool(bool value, std::string_view tag);

    int Coins() const { return getInt(kCoinsTag); }
    void setCoins(int value) { setInt(value, kCoinsTag); }
    int TutorialIndex() const { return getInt(kTutorialIndexTag); }
    void setTutorialIndex(int value) { setInt(value, kTutorialIndexTag); }

    // The save key of a tag. It is built in storage kept for it (the tutorial reads and writes
    // its step in play), so it holds only until the next call.
    static std::string_view key(std::string_view tag);
};

} // namespace rr
