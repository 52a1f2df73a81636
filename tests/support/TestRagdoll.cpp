/*
 * Builds a fifteen-part jointed character and a floor from code, so physics tests need no asset
 * files. A table gives each part's shape, mass, anchor and parent; one pass creates the objects
 * with their colliders and bodies, and a second connects them with joints. Bodies and joints are
 * stored under the same index as their table row, which the later drive changes and measurements
 * rely on. Building needs a live Runtime, as objects are created through Runtime::get().
 */
#include "support/TestRagdoll.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>

namespace rr::test {

namespace {

// Decides which collider a part gets and how its size vector is read.
enum class ShapeKind { Box, Sphere, Capsule };

// One row of the body table. Rows stand in the order of the part indices, and a parent is named by
// its row, so inserting or moving a row means renumbering the parents that point past it.
struct PartLayout {
    const char* name;
    int parent;       // part-table index of the connected body; -1: the world
    Vec3 centre;      // in the character's space, feet at y = 0
    ShapeKind shape;
    Vec3 size;        // box: edges; sphere: (radius); capsule: (radius, height)
    float mass;
    Vec3 anchor;      // in the part's space: where it hangs from its parent
};

// Right is +X, forward +Z, up +Y.
const PartLayout kParts[TestRagdoll::PartCount] = {
    {"APR_Root", -1, {0, 0.95f, 0}, ShapeKind::Box, {0.32f, 0.2f, 0.2f}, 10, {0, 0, 0}},
    {"APR_Body", 0, {0, 1.3f, 0}, ShapeKind::Box, {0.36f, 0.45f, 0.22f}, 12, {0, -0.225f, 0}},
    {"APR_Head", 1, {0, 1.68f, 0}, ShapeKind::Sphere, {0.12f, 0, 0}, 5, {0, -0.15f, 0}},
    {"APR_UpperRightArm", 1, {0.26f, 1.38f, 0}, ShapeKind::Capsule, {0.05f, 0.32f, 0}, 2.5f, {0, 0.16f, 0}},
    {"APR_LowerRightArm", 3, {0.26f, 1.06f, 0}, ShapeKind::Capsule, {0.045f, 0.3f, 0}, 2, {0, 0.15f, 0}},
    {"APR_RightHand", 4, {0.26f, 0.86f, 0}, ShapeKind::Box, {0.06f, 0.1f, 0.04f}, 0.7f, {0, 0.05f, 0}},
    {"APR_UpperLeftArm", 1, {-0.26f, 1.38f, 0}, ShapeKind::Capsule, {0.05f, 0.32f, 0}, 2.5f, {0, 0.16f, 0}},
    {"APR_LowerLeftArm", 6, {-0.26f, 1.06f, 0}, ShapeKind::Capsule, {0.045f, 0.3f, 0}, 2, {0, 0.15f, 0}},
    {"APR_LeftHand", 7, {-0.26f, 0.86f, 0}, ShapeKind::Box, {0.06f, 0.1f, 0.04f}, 0.7f, {0, 0.05f, 0}},
    {"APR_UpperRightLeg", 0, {0.1f, 0.63f, 0}, ShapeKind::Capsule, {0.07f, 0.44f, 0}, 7, {0, 0.22f, 0}},
    {"APR_LowerRightLeg", 9, {0.1f, 0.24f, 0}, ShapeKind::Capsule, {0.06f, 0.38f, 0}, 5, {0, 0.19f, 0}},
    {"APR_RightFoot", 10, {0.1f, 0.035f, 0.05f}, ShapeKind::Box, {0.1f, 0.07f, 0.24f}, 1.5f, {0, 0.035f, -0.05f}},
    {"APR_UpperLeftLeg", 0, {-0.1f, 0.63f, 0}, ShapeKind::Capsule, {0.07f, 0.44f, 0}, 7, {0, 0.22f, 0}},
    {"APR_LowerLeftLeg", 12, {-0.1f, 0.24f, 0}, ShapeKind::Capsule, {0.06f, 0.38f, 0}, 5, {0, 0.19f, 0}},
    {"APR_LeftFoot", 13, {-0.1f, 0.035f, 0.05f}, ShapeKind::Box, {0.1f, 0.07f, 0.24f}, 1.5f, {0, 0.035f, -0.05f}},
};

// Sets only the spring; the other drive settings keep the defaults of JointDrive.
JointDrive drive(float spring) {
    JointDrive d;
    d.positionSpring = spring;
    return d;
}

} // namespace

TestRagdoll buildTestRagdoll(const Vec3& position, const Quat& rotation, float rootSpring, float limbSpring, int layer) {
    TestRagdoll r;
    Runtime& rt = Runtime::get();
    r.character = rt.createObject("TestCharacter");
    r.character->layer = layer;
    // Placed before the parts are made, so their local centres are measured from the final
    // position and rotation.
    r.character->transform()->setPositionAndRotation(position, rotation);
    for (int i = 0; i < TestRagdoll::PartCount; ++i) {
        const PartLayout& s = kParts[i];
        GameObject* go = rt.createObject(s.name, r.character->transform());
        go->layer = layer;
        go->transform()->setLocalPosition(s.centre);
        switch (s.shape) {
        case ShapeKind::Box: go->addComponent<BoxCollider>()->size = s.size; break;
        case ShapeKind::Sphere: go->addComponent<SphereCollider>()->radius = s.size.x; break;
        case ShapeKind::Capsule: {
            auto* c = go->addComponent<CapsuleCollider>();
            // Only two of the three size values are used for a capsule; the table leaves the third
            // at 0.
            c->radius = s.size.x;
            c->height = s.size.y;
            break;
        }
        }
        auto* body = go->addComponent<RigidBody>();
        body->mass = s.mass;
        r.parts[std::size_t(i)] = body;
    }
    // A second pass, so that a joint can name any part as its parent wherever that part stands in
    // the table.
    for (int i = 0; i < TestRagdoll::PartCount; ++i) {
        const PartLayout& s = kParts[i];
        auto* j = r.parts[std::size_t(i)]->gameObject()->addComponent<ConfigurableJoint>();
        // Usually the top end of a limb: an upper arm 0.32 high has its anchor 0.16 above its
        // centre, at 1.38 + 0.16 = 1.54 from the ground.
        j->anchor = s.anchor;
        if (s.parent < 0) {
            // The root is held upright against the world; it moves freely.
            j->angularXDrive = j->angularYZDrive = drive(rootSpring);
        } else {
            j->connectedBody = r.parts[std::size_t(s.parent)];
            // Locked linear motion holds the part at its anchor, while the angles may swing within
            // the limits below. The limits are the same for all joined parts, knees and elbows
            // included.
            j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked;
            j->angularXMotion = j->angularYMotion = j->angularZMotion = ConfigurableJointMotion::Limited;
            j->lowAngularXLimit = -100;
            j->highAngularXLimit = 100;
            j->angularYLimit = 60;
            j->angularZLimit = 60;
            j->angularXDrive = j->angularYZDrive = drive(limbSpring);
        }
        r.joints[std::size_t(i)] = j;
    }
    return r;
}

// Changes the springs of a character already built, through the joints' setters. The root takes
// its own value because it is held against the world and the others against their parents.
void TestRagdoll::setDrives(float rootSpring, float limbSpring) {
    for (std::size_t i = 0; i < joints.size(); ++i) {
        const float spring = i == Root ? rootSpring : limbSpring;
        joints[i]->setAngularXDrive(drive(spring));
        joints[i]->setAngularYZDrive(drive(spring));
    }
}

// Measured from the character object, not from the floor. Just after an upright build it is 0.95,
// the root's centre in the table.
float TestRagdoll::pelvisHeight() const { return root()->position().y - character->transform()->position().y; }

// Compares speed whatever its direction. The result is 0 when every part is at rest.
float TestRagdoll::fastestPart() const {
    float fastest = 0;
    for (RigidBody* p : parts) fastest = std::max(fastest, glm::length(p->velocity()));
    return fastest;
}

// Adds the bodies' current masses, so later changes count. As built: trunk and head 27, arms 10.4,
// legs 27, together 64.4.
float TestRagdoll::totalMass() const {
    float m = 0;
    for (RigidBody* p : parts) m += p->mass;
    return m;
}

GameObject* buildTestFloor(int layer) {
    GameObject* floor = Runtime::get().createObject("WorldGround");
    floor->layer = layer;
    // The box is 1 thick and centred half a unit down, so its top lies at y = 0, level with the
    // soles of a character built at the origin. It gets a collider but no RigidBody.
    floor->transform()->setPosition(Vec3(0, -0.5f, 0));
    floor->addComponent<BoxCollider>()->size = Vec3(200, 1, 200);
    return floor;
}

} // namespace rr::test
