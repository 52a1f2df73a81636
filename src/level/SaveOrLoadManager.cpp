/*
 * Turns short tags into prefixed save keys and reads or writes ints, strings and bools under them
 * through SaveStore. A failed read becomes a default instead of an error: -1, nullopt or false.
 * Each accessor builds its key just before the store call, because the key lives in shared
 * per-thread storage.
 */
#include "level/SaveOrLoadManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/save/SaveStore.h"
#include "platform/scenefile/TypeRegistry.h"

#include <algorithm>

namespace rr {

void SaveOrLoadManager::awake() {
    // A later copy destroys its object and returns before it can replace the instance or mark
    // itself to survive level loads.
    if (instance && instance.get() != this) {
        destroy(gameObject());
        return;
    }
    instance = this;
    gameObject()->dontDestroyOnLoad();
}

std::string_view SaveOrLoadManager::key(std::string_view tag) {
    // Room for the prefix and the longest tag (a plain array: nothing to make or free).
    static thread_local char room[64];
    const std::string_view prefix = kKeyPrefix;
    // The prefix takes 16 of the 64 chars, so tags of up to 48 fit; COINS_TAG gives a 25-char key.
    // The view has no terminating zero, so use its size.
    if (prefix.size() + tag.size() > sizeof room) {
        static thread_local std::string longer; // made only for a tag beyond that room
        longer.assign(prefix).append(tag);
        return longer;
    }
    std::copy(prefix.begin(), prefix.end(), room);
    std::copy(tag.begin(), tag.end(), room + prefix.size());
    return {room, prefix.size() + tag.size()};
}

int SaveOrLoadManager::getInt(std::string_view tag) const { return SaveStore::instance().loadInt(key(tag)).valueOr(-1); }
void SaveOrLoadManager::setInt(int value, std::string_view tag) { SaveStore::instance().save(key(tag), value); }

std::optional<std::string> SaveOrLoadManager::getString(std::string_view tag) const {
    auto v = SaveStore::instance().loadString(key(tag));
    if (!v.ok()) return std::nullopt;
    return v.value;
}
void SaveOrLoadManager::setString(const std::string& value, std::string_view tag) {
    SaveStore::instance().save(key(tag), value);
}

bool SaveOrLoadManager::getBool(std::string_view tag) const { return SaveStore::instance().loadBool(key(tag)).valueOr(false); }
void SaveOrLoadManager::setBool(bool value, std::string_view tag) { SaveStore::instance().save(key(tag), value); }

RR_REGISTER_COMPONENT(SaveOrLoadManager, t) { (void)t; }

} // namespace rr
