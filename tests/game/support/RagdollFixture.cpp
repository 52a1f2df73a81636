/*
 * Sets up a flat scene for ragdoll tests and provides measurements and pushes that work on a
 * character's rb list. SetUp loads the scene, sets enableARP and keeps the Rig's transform as the
 * target. A test then spawns a character, steps the simulation and reads the helpers between
 * steps. Empty rb slots are skipped in the loops, so a character that has lost parts can still be
 * measured.
 */
#include "game/support/RagdollFixture.h"

#include "platform/core/Runtime.h"
#include "platform/physics/Physics.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/scenefile/SceneManager.h"

#include <algorithm>

namespace rr::test {

void RagdollFixture::SetUp() {
    RuntimeFixture::SetUp();
    const char* scene = R"({"objects": [
        {"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]},
        {"name": "GameManager", "components": [{"type": "GameManager"}]},
        {"name": "Rig", "tag": "Player", "position": [0, 1, -20]}
    ]})";
    ASSERT_TRUE(SceneManager::loadFromString(scene, "ragdoll-fixture.json")) << SceneManager::lastError();
    // Stops here if there is no manager, as the next line dereferences it.
    ASSERT_TRUE(gm());
    gm()->enableARP = true;
    target_ = runtime->find("Rig")->transform();
}

// The quaternion takes w first, so this is no rotation. Returns null if nothing was built or it
// has no APRController.
APRController* RagdollFixture::spawn(const Vec3& position, const std::string& templateName) {
    GameObject* go = instantiate(Resources::loadTemplate(templateName), position, Quat(1, 0, 0, 0));
    return go ? go->getComponent<APRController>() : nullptr;
}

// 1 is upright, 0.5 a tilt of 60 degrees, 0 lying flat and -1 upside down.
float RagdollFixture::uprightness(APRController* apr) {
    return glm::dot(root(apr)->rotation() * Vec3(0, 1, 0), Vec3(0, 1, 0));
}

float RagdollFixture::fastestPart(APRController* apr) {
    float fastest = 0;
    for (auto& b : apr->rb)
        if (b) fastest = std::max(fastest, glm::length(b->velocity()));
    return fastest;
}

float RagdollFixture::widestJointGap(APRController* apr) {
    float widest = 0;
    for (auto& b : apr->rb) {
        if (!b) continue;
        auto* j = b->gameObject()->getComponent<ConfigurableJoint>();
        if (!j || !j->connectedBody) continue;
        // Both anchors are compared in world space; an intact joint keeps them nearly together.
        // Joints with no connected body are left out above.
        const Vec3 other = j->connectedBody->transform()->transformPoint(j->connectedAnchor);
        widest = std::max(widest, glm::distance(j->worldAnchor(), other));
    }
    return widest;
}

// Height is ignored: (0, 5, 0) and (3, 0, 4) are 5 apart.
float RagdollFixture::flatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

float RagdollFixture::spring(APRController* apr, BodyParts p) {
    ConfigurableJoint* j = apr->joint(p);
    if (!j) return -1;
    EXPECT_EQ(j->angularXDrive, j->angularYZDrive) << "both drives switch together";
    return j->angularXDrive.positionSpring;
}

} // namespace rr::test

namespace rr::test {

bool RagdollFixture::probeHits(APRController* apr) {
    const Transform* t = apr->Root->transform();
    // The ray follows the root's own down, not the world's, so a lean lengthens the way to flat
    // ground: at 60 degrees it is twice the height. The mask ignores colliders on other layers.
    return Physics::raycast(t->position(), -t->up(), apr->balanceHeight, LayerMask::of({"Ground"}));
}

void RagdollFixture::launch(APRController* apr, const Vec3& velocity) {
    for (auto& b : apr->rb)
        if (b) b->addForce(velocity, ForceMode::VelocityChange);
}

void RagdollFixture::pushAll(APRController* apr, const Vec3& impulse) {
    for (auto& b : apr->rb)
        if (b) b->addForce(impulse, ForceMode::Impulse);
}

float RagdollFixture::largestFrameMove(APRController* apr) {
    float largest = 0;
    // New entries start at the origin, so the first call returns a distance from there and serves
    // only to set the baseline. Call it once per frame, for one character.
    lastPositions_.resize(apr->rb.size(), Vec3(0));
    for (std::size_t i = 0; i < apr->rb.size(); ++i) {
        if (!apr->rb[i]) continue;
        const Vec3 p = apr->rb[i]->transform()->position();
        largest = std::max(largest, glm::distance(p, lastPositions_[i]));
        lastPositions_[i] = p;
    }
    return largest;
}

} // namespace rr::test
