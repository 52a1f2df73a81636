#pragma once
// The stage registry: which enemies stand at which stop of the waypoint chain. It numbers them
// by stop (Id = stop * 1000 + place + 1), hides the enemies of later stops when the level asks
// for it, and reveals a stage as the rig approaches.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <map>
#include <memory>
#include <vector>

namespace rr {

class Enemy;

// One stop of the chain and the enemies that hold the rig there.
struct WaypointInfo {
    Ref<Transform> point;
    bool deActivateEnemiesAtStart = false;
    // Shared with GX_WaypointInfo::allEnemies, so removing a dead enemy from one removes it from both.
    std::shared_ptr<std::vector<Ref<Enemy>>> enemies = std::make_shared<std::vector<Ref<Enemy>>>();
};

class GX_WaypointInfo : public Component {
public:
    Ref<Transform> _wayPointParent;       // used only to build default stages
    std::vector<WaypointInfo> stages;      // one record per stop (level data)
    std::map<int, std::shared_ptr<std::vector<Ref<Enemy>>>> allEnemies; // stop -> that stage's list

    // Registration; run by GX_LevelInfo once its instance is published. Only the first call
    // of a level acts.
    void RegisterStages();
    void onDestroy() override;

    bool CheckIndex(int positionIndex) const;
    Enemy* GetEnemy(int positionIndex, int enemyID) const;
    bool CheckLastEnemy(int positionIndex) const;
    void KillEnemy(int positionIndex, int enemyID);
    // Reached-point handler: reveals the stage `enableEnemiesWayPointCount` stops ahead.
    void ActivateEnemies(int index);

private:
    bool registered_ = false;
    bool subscribed_ = false;
};

} // namespace rr
