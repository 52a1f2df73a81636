#pragma once
// A 15-body test character on configurable-joint drives, built in code, for the physics tests
// and benchmarks: the part table of an enemy character (pelvis root, body, head, three parts per
// limb), about 64 kg, capsule and box colliders, with its feet on y = 0 at `position`.

#include "platform/core/Math.h"

#include <array>

namespace rr {
class GameObject;
class RigidBody;
class ConfigurableJoint;
} // namespace rr

namespace rr::test {

struct TestRagdoll {
    // Part-table indices.
    enum Part {
        Root, Body, Head,
        UpperRightArm, LowerRightArm, RightHand,
        UpperLeftArm, LowerLeftArm, LeftHand,
        UpperRightLeg, LowerRightLeg, RightFoot,
        UpperLeftLeg, LowerLeftLeg, LeftFoot,
        PartCount
    };

    GameObject* character = nullptr;          // parent of the 15 parts
    std::array<RigidBody*, PartCount> parts{}; // in part-table order
    std::array<ConfigurableJoint*, PartCount> joints{}; // every part has one; the root's holds it to the world

    // Sets both angular drives of the root joint and of every other joint.
    void setDrives(float rootSpring, float limbSpring);
    RigidBody* root() const { return parts[Root]; }
    ConfigurableJoint* rootJoint() const { return joints[Root]; }
    // Height of the pelvis above the feet's ground.
    float pelvisHeight() const;
    // Largest speed of any part.
    float fastestPart() const;
    float totalMass() const;
};

// Builds the character standing at `position`, turned by `rotation`, on `layer`.
TestRagdoll buildTestRagdoll(const Vec3& position, const Quat& rotation = Quat(1, 0, 0, 0), float rootSpring = 5000,
                             float limbSpring = 500, int layer = 0);

// A static 200 x 200 floor whose top is at y = 0.
GameObject* buildTestFloor(int layer = 0);

} // namespace rr::test
