// Physics components from a scene file: every field a template writes reaches the simulation.

#include "PhysicsFixture.h"

#include "platform/core/Log.h"
#include "platform/physics/Joints.h"
#include "platform/scenefile/SceneLoader.h"

namespace rr::test {
namespace {

// Builds physics objects from JSON templates and checks them twice: first the field values on the
// new components, then how they behave after stepping. Loading has two stages: templateFromString
// reads the text, and instantiate creates the objects and applies the fields. A wrong enum name
// therefore passes the first stage and makes the second return null, with errors in the log.
class PhysicsSceneFileTest : public PhysicsTest {};

// The joint names its connected body by id, "#shoulder", not by object name. The capsule lies
// along x with its centre at 0.5, so the anchor at -0.4 falls at x = 0.1, exactly on the side of
// the 0.2 wide shoulder box.
constexpr const char* kArm = R"({
  "name": "Arm",
  "children": [
    { "id": "shoulder", "name": "Shoulder", "position": [0, 5, 0], "components": [
      { "type": "BoxCollider", "fields": { "size": [0.2, 0.2, 0.2] } },
      { "type": "RigidBody", "fields": { "mass": 2, "isKinematic": true,
          "collisionDetectionMode": "ContinuousSpeculative", "constraints": "FreezeRotation" } }
    ]},
    { "name": "Upper", "position": [0.5, 5, 0], "components": [
      { "type": "CapsuleCollider", "fields": { "radius": 0.05, "height": 0.8, "direction": 0, "center": [0, 0, 0] } },
      { "type": "RigidBody", "fields": { "mass": 5, "drag": 0.1, "angularDrag": 0.2, "useGravity": true } },
      { "type": "ConfigurableJoint", "fields": {
          "connectedBody": "#shoulder", "anchor": [-0.4, 0, 0], "autoConfigureConnectedAnchor": true,
          "axis": [1, 0, 0], "secondaryAxis": [0, 1, 0],
          "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked",
          "angularXMotion": "Limited", "angularYMotion": "Free", "angularZMotion": "Free",
          "lowAngularXLimit": -30, "highAngularXLimit": 45, "angularYLimit": 10, "angularZLimit": 20,
          "targetRotation": { "quat": [0, 0, 0, 1] },
          "angularXDrive": { "positionSpring": 500, "positionDamper": 0, "maximumForce": 1e30 },
          "angularYZDrive": { "positionSpring": 500 } } }
    ]},
    { "name": "Sensor", "position": [3, 5, 0], "components": [
      { "type": "SphereCollider", "fields": { "radius": 0.3, "isTrigger": true } }
    ]}
  ]
})";

TEST_F(PhysicsSceneFileTest, TemplateFieldsReachTheSimulation) {
    std::string error;
    TemplateRef t = Resources::templateFromString("Arm", kArm, error);
    ASSERT_TRUE(t) << error;
    GameObject* arm = instantiate(t);
    ASSERT_TRUE(arm);
    GameObject* shoulder = arm->transform()->find("Shoulder")->gameObject();
    GameObject* upper = arm->transform()->find("Upper")->gameObject();
    auto* body = shoulder->getComponent<RigidBody>();
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(body->collisionDetectionMode, CollisionDetectionMode::ContinuousSpeculative);
    EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeRotation);
    auto* j = upper->getComponent<ConfigurableJoint>();
    ASSERT_TRUE(j);
    // The "#shoulder" text must have become a reference to this very instance's body.
    EXPECT_EQ(j->connectedBody.get(), body);
    EXPECT_EQ(j->angularXMotion, ConfigurableJointMotion::Limited);
    EXPECT_EQ(j->angularXDrive.positionSpring, 500);
    EXPECT_EQ(j->angularYZDrive.positionSpring, 500);
    EXPECT_EQ(j->highAngularXLimit, 45);
    EXPECT_EQ(upper->getComponent<CapsuleCollider>()->direction, 0);
    EXPECT_TRUE(arm->transform()->find("Sensor")->gameObject()->getComponent<SphereCollider>()->isTrigger);

    steps(50);
    EXPECT_TRUE(j->isConnected());
    EXPECT_NEAR(shoulder->transform()->position().y, 5, 1e-5f) << "kinematic";
    // The joint leaves Y and Z free, so without working drives the arm would swing down about its
    // anchor and its centre, 0.4 away, would sink towards 4.6.
    EXPECT_GT(upper->transform()->position().y, 4.95f) << "the 500 drives hold the arm out";
    // Both sides of the joint must meet at the shoulder's +x face, half of 0.2 from its centre.
    // This also tests the connected anchor, which the template leaves to be configured
    // automatically.
    EXPECT_NEAR(math::distance(j->worldAnchor(), shoulder->transform()->position() + Vec3(0.1f, 0, 0)), 0, 0.01f);
}

TEST_F(PhysicsSceneFileTest, BadValuesNameTheField) {
    std::string error;
    TemplateRef t = Resources::templateFromString(
        "Bad", R"({ "name": "Bad", "components": [ { "type": "RigidBody", "fields": { "collisionDetectionMode": "Sometimes" } } ] })",
        error);
    // The text is valid JSON with a known component type, so reading it succeeds. The bad value
    // comes to light only when the field is applied.
    ASSERT_TRUE(t) << error;
    LogCapture capture;
    EXPECT_EQ(instantiate(t), nullptr);
    // The log must give both the field and the rejected value, so that the author of a scene can
    // find the mistake.
    EXPECT_TRUE(capture.contains("collisionDetectionMode", LogLevel::Error));
    EXPECT_TRUE(capture.contains("Sometimes", LogLevel::Error));
}

} // namespace
} // namespace rr::test
