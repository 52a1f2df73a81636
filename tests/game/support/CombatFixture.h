#pragma once
// A small level for the enemy tests: ground, a world ground and kill volume far below, the game
// manager, the level description with a waypoint chain, the camera rig, the loadout with a rig,
// the pool (praise texts, emotes, hit bursts) and the sound table; characters are instantiated
// from the enemy template.

#include "enemies/APRController.h"
#include "enemies/Enemy.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Joints.h"
#include "platform/physics/RigidBody.h"
#include "support/RuntimeFixture.h"

#include <string>

namespace rr::test {

class CombatFixture : public RuntimeFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A character at `position` (feet on the ground), listed at `stop`; `kind` fields override
    // the template's EnemyData ("{\"HandsHP\": 3}" and so on).
    Enemy* spawn(const Vec3& position, int stop = 1, const std::string& kindJson = "{}",
                 const std::string& templateName = "EnemyBasic");
    GameManager* gm() const { return GameManager::instance.get(); }
    GameObject* rig() const;
    static ConfigurableJoint* jointOf(Enemy* e, int part);
    static RigidBody* part(Enemy* e, int index) { return e->rb[static_cast<std::size_t>(index)].get(); }
    template <class Pred>
    bool runUntil(Pred pred, float maxSeconds) {
        for (float t = 0; t < maxSeconds; t += kFrame) {
            if (pred()) return true;
            frames(1);
        }
        return pred();
    }

private:
    std::string saveDir_;
    int spawned_ = 0;
};

} // namespace rr::test
