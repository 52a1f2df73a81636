#pragma once
// Loads the shipped level scenes (with the shared menu canvas and fade) into a fresh runtime
// with an empty save directory, and helps drive their menus.

#include "level/FadeManager.h"
#include "level/GX_LevelInfo.h"
#include "level/GameManager.h"
#include "menus/UiManager.h"
#include "platform/core/GameObject.h"
#include "platform/save/SaveStore.h"
#include "platform/scenefile/SceneManager.h"
#include "support/RuntimeFixture.h"
#include "weapon/GunMovement.h"
#include "weapon/PlayerManager.h"

#include <string>

namespace rr::test {

class MetaFixture : public RuntimeFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads "Level N" now and runs its first frames (set-up, the fade's reveal delay not yet).
    // A level that opens with a cut scene plays it through to the menu's set-up first.
    void loadLevel(int n);
    // Runs frames until `pred` holds or `maxSeconds` pass.
    template <class Pred>
    bool runUntil(Pred pred, float maxSeconds) {
        for (float t = 0; t < maxSeconds; t += kFrame) {
            if (pred()) return true;
            frames(1);
        }
        return pred();
    }
    int levelShown() const { return GX_LevelInfo::instance ? GX_LevelInfo::instance->levelIndex : 0; }
    std::string sceneName() const { return runtime->activeScene().name(); }
    UiManager* menu() const { return UiManager::instance.get(); }
    GameManager* gm() const { return GameManager::instance.get(); }
    PlayerManager* loadout() const { return PlayerManager::Instance.get(); }
    bool panelShown(int index) const;
    SaveStore& store() const { return SaveStore::instance(); }
    int savedInt(const char* key) const { return SaveStore::instance().loadInt(key).valueOr(-999); }
    // The menu's play press, then frames until the HUD is up.
    void pressPlay();
    // Wins the level the way the rig does when it reaches the last point.
    void winNow();

    std::string saveDir;
};

} // namespace rr::test
