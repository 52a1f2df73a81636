#pragma once
// Builds small level scenes from JSON text for the level, weapon and services tests: a waypoint
// chain, stages of stand-in enemies, the game manager, the camera rig and the player's rig.

#include "enemies/Enemy.h"
#include "level/GX_LevelInfo.h"
#include "level/GX_WaypointInfo.h"
#include "level/GameManager.h"
#include "menus/UiManager.h"
#include "platform/scenefile/SceneManager.h"
#include "services/GX_CameraManager.h"
#include "support/RuntimeFixture.h"
#include "weapon/GunMovement.h"

#include <string>
#include <vector>

namespace rr::test {

struct LevelSpec {
    int waypoints = 6;
    float spacing = 8;                  // units between waypoints along +Z
    std::vector<int> enemiesPerStage;   // stage s lists this many enemies (stages = waypoints when empty)
    bool noStages = false;              // the registry's stage list is left out altogether
    bool disableEnemies = false;
    int enableEnemiesWayPointCount = 1;
    bool withRig = true;
    std::string extraObjects;           // more JSON objects, comma-separated
};

class LevelFixture : public RuntimeFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the level; fails the test when it does not load.
    void load(const LevelSpec& spec);
    // What the play button does: starts the run and the rig.
    void play();
    Enemy* enemy(int stage, int place) const;
    // Steps frames until `pred` holds or `maxSeconds` pass; returns whether it held.
    template <class Pred>
    bool runUntil(Pred pred, float maxSeconds) {
        for (float t = 0; t < maxSeconds; t += kFrame) {
            if (pred()) return true;
            frames(1);
        }
        return pred();
    }

    GameManager* gm() const { return GameManager::instance.get(); }
    GX_LevelInfo* info() const { return GX_LevelInfo::instance.get(); }
    GunMovement* rig() const;
    std::vector<int> reached; // every OnReachedPoint, in order
    std::string saveDir;
};

} // namespace rr::test
