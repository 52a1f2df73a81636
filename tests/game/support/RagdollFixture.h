#pragma once
// A flat level for the active-ragdoll tests: a ground box on the "Ground" layer, a game manager
// whose enableARP is set (as after the play button), a target standing in for the player's rig,
// and characters instantiated from the enemy template.

#include "enemies/APRController.h"
#include "enemies/Enemy.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Joints.h"
#include "platform/physics/RigidBody.h"
#include "support/RuntimeFixture.h"

#include <string>
#include <vector>

namespace rr::test {

class RagdollFixture : public RuntimeFixture {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override;

    // A character from the enemy template, its feet on the ground at `position`.
    APRController* spawn(const Vec3& position, const std::string& templateName = "EnemyBasic");
    GameManager* gm() const { return GameManager::instance.get(); }
    Transform* target() const { return target_; }

    // Runs frames of one physics step each.
    void steps(int n) { frames(n, kStep); }

    static RigidBody* part(APRController* apr, int index) { return apr->rb[std::size_t(index)].get(); }
    static RigidBody* root(APRController* apr) { return part(apr, 0); }
    // Cosine of the root's tilt from upright.
    static float uprightness(APRController* apr);
    // Largest speed of any part.
    static float fastestPart(APRController* apr);
    // Largest gap between a joint's two anchors: a ragdoll coming apart.
    static float widestJointGap(APRController* apr);
    // The root's height above the ground.
    static float rootHeight(APRController* apr) { return root(apr)->position().y; }
    static float flatDistance(const Vec3& a, const Vec3& b);
    // Both drive springs of a joint, or -1 when the joint is gone.
    static float spring(APRController* apr, BodyParts p);
    // Whether the balance probe below the root finds the ground now.
    static bool probeHits(APRController* apr);
    // A blast that throws the whole character: every part's velocity changes by `velocity`.
    static void launch(APRController* apr, const Vec3& velocity);
    // What a projectile hit does to the whole character: the same impulse on all 15 bodies.
    static void pushAll(APRController* apr, const Vec3& impulse);
    // Largest distance any part's transform moved in the last frame.
    float largestFrameMove(APRController* apr);

private:
    Transform* target_ = nullptr;
    std::vector<Vec3> lastPositions_;
};

} // namespace rr::test
