// Joints: locked anchors, drives and their target rotation, welds and hinges added at run time,
// breaking, and what destroying a joint or its bodies does.

#include "PhysicsFixture.h"

#include "platform/core/Log.h"
#include "platform/physics/Joints.h"
#include "platform/physics/PhysicsWorld.h"

#include <vector>

namespace rr::test {
namespace {

class JointTest : public PhysicsTest {
protected:
    JointDrive drive(float spring) {
        JointDrive d;
        d.positionSpring = spring;
        return d;
    }
};

TEST_F(JointTest, LockedLinearMotionKeepsTwoAnchorsTogether) {
    // A hand-clutch: a light body held by a point of a kinematic one, anchors set by hand.
    GameObject* holder = box("Holder", Vec3(0, 2, 0), Vec3(0.4f), 10);
    RigidBody* kin = bodyOf(holder);
    kin->setKinematic(true);
    GameObject* hand = box("Hand", Vec3(1.5f, 1, 0.5f), Vec3(0.1f), 1);
    auto* j = hand->addComponent<ConfigurableJoint>();
    j->connectedBody = kin;
    j->autoConfigureConnectedAnchor = false;
    j->anchor = Vec3(0, 0.5f, 0);
    j->connectedAnchor = Vec3(0.41f, 0.69f, 0);
    j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked;

    auto gap = [&] { return math::distance(j->worldAnchor(), holder->transform()->transformPoint(j->connectedAnchor)); };
    EXPECT_GT(gap(), 1);
    steps(25);
    // Snapped in from 1.6 units away, the hand whirls round the point at several units per
    // second; the anchors stay within a few centimetres all the same.
    for (int i = 0; i < 50; ++i) {
        steps(1);
        ASSERT_LT(gap(), 0.03f) << "pulled together, step " << i;
    }
    EXPECT_TRUE(j->isConnected());
    for (int i = 1; i <= 100; ++i) {
        kin->movePosition(Vec3(0.02f * float(i), 2, 0));
        steps(1);
        ASSERT_LT(gap(), 0.03f) << "step " << i;
    }
    EXPECT_GT(hand->transform()->position().x, 1.5f) << "carried along";
}

TEST_F(JointTest, DestroyingAJointReleasesItsBodies) {
    struct Way {
        const char* what;
        void (*remove)(Joint* j);
    };
    const Way ways[] = {
        {"destroy", [](Joint* j) { destroy(j); }},
        {"destroyImmediate", [](Joint* j) { destroyImmediate(j); }},
        {"disable", [](Joint* j) { j->setEnabled(false); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        runtime.reset();
        runtime = std::make_unique<Runtime>();
        // Two crates welded together, the upper one pinned to the world.
        GameObject* upper = box("Upper", Vec3(0, 5, 0), Vec3(1), 1);
        auto* pin = upper->addComponent<ConfigurableJoint>();
        pin->xMotion = pin->yMotion = pin->zMotion = ConfigurableJointMotion::Locked;
        pin->angularXMotion = pin->angularYMotion = pin->angularZMotion = ConfigurableJointMotion::Locked;
        GameObject* lower = box("Lower", Vec3(0, 3.9f, 0), Vec3(1), 1);
        auto* weld = lower->addComponent<FixedJoint>();
        weld->connectedBody = bodyOf(upper);
        steps(50);
        EXPECT_NEAR(lower->transform()->position().y, 3.9f, 0.02f) << "held up";

        Ref<Joint> ref(weld);
        w.remove(weld);
        steps(1);
        EXPECT_EQ(runtime->system<PhysicsWorld>().stats().constraints, 1) << "only the pin remains";
        steps(24);
        EXPECT_LT(lower->transform()->position().y, 3.0f) << "the lower crate falls at once";
        EXPECT_NEAR(upper->transform()->position().y, 5.0f, 0.02f) << "the pinned one stays";
        if (std::string(w.what) != "disable") {
            EXPECT_FALSE(ref) << "a destroyed joint reads as missing";
        }
    }
}

TEST_F(JointTest, LosingTheConnectedBodyLeavesTheJointInert) {
    GameObject* anchor = box("Anchor", Vec3(0, 5, 0), Vec3(1), 1);
    bodyOf(anchor)->setKinematic(true);
    GameObject* crate = box("Crate", Vec3(0, 3.5f, 0), Vec3(1), 1);
    auto* j = crate->addComponent<ConfigurableJoint>();
    j->connectedBody = bodyOf(anchor);
    j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked;
    steps(20);
    EXPECT_NEAR(crate->transform()->position().y, 3.5f, 0.02f);
    destroyImmediate(anchor);
    steps(25);
    EXPECT_FALSE(j->isConnected()) << "not quietly re-pinned to the world";
    EXPECT_LT(crate->transform()->position().y, 2.5f);
    // Given a new body, it connects again.
    GameObject* other = box("Other", crate->transform()->position() + Vec3(0, 1.5f, 0), Vec3(1), 1);
    bodyOf(other)->setKinematic(true);
    j->connectedBody = bodyOf(other);
    steps(1);
    EXPECT_TRUE(j->isConnected());
}

TEST_F(JointTest, JointWithoutABodyWaitsAndSaysSo) {
    LogCapture capture;
    GameObject* bare = box("Bare", Vec3(0, 1, 0), Vec3(1));
    auto* j = bare->addComponent<FixedJoint>();
    steps(2);
    EXPECT_FALSE(j->isConnected());
    EXPECT_EQ(capture.count("needs a RigidBody"), 1) << "once, not every step";
    bare->addComponent<RigidBody>()->useGravity = false;
    steps(1);
    EXPECT_TRUE(j->isConnected()) << "connects once the body is there";
}

TEST_F(JointTest, FixedJointAddedAtRunTimeWeldsTheCurrentPose) {
    floor();
    // A nail: rotation frozen, kinematic until it welds itself to what it touches.
    GameObject* nail = box("Nail", Vec3(0, 3, 0), Vec3(0.1f, 0.1f, 0.5f), 0.2f);
    RigidBody* nailBody = bodyOf(nail);
    nailBody->constraints = RigidbodyConstraints::FreezeRotation;
    nailBody->setKinematic(true);
    GameObject* part = box("Part", Vec3(0.3f, 3, 0.2f), Vec3(0.3f), 4);
    part->transform()->setEulerAngles(Vec3(0, 30, 0));
    bodyOf(part)->setKinematic(true);
    steps(5);
    auto* weld = nail->addComponent<FixedJoint>();
    weld->connectedBody = bodyOf(part); // set after addComponent, in the same frame
    nailBody->setKinematic(false);
    bodyOf(part)->setKinematic(false);
    const Vec3 offset = nail->transform()->inverseTransformPoint(part->transform()->position());
    steps(150);
    EXPECT_LT(nail->transform()->position().y, 1) << "the pair fell together";
    EXPECT_NEAR(math::distance(nail->transform()->inverseTransformPoint(part->transform()->position()), offset), 0, 0.02f);
    EXPECT_NEAR(math::angle(nail->transform()->rotation(), Quat(1, 0, 0, 0)), 0, 1.0f) << "rotation stayed frozen";
}

TEST_F(JointTest, HingeSwingsAboutItsAxisWithinItsLimits) {
    for (bool limited : {false, true}) {
        SCOPED_TRACE(limited);
        runtime.reset();
        runtime = std::make_unique<Runtime>();
        // A chandelier: hangs from a world hinge about z, starting out 60 degrees to the side.
        GameObject* lamp = box("Lamp", Vec3(0, 5, 0), Vec3(0.2f, 2, 0.2f), 5);
        lamp->transform()->setEulerAngles(Vec3(0, 0, 60));
        auto* hinge = lamp->addComponent<HingeJoint>();
        hinge->anchor = Vec3(0, 1, 0);
        hinge->axis = Vec3(0, 0, 1);
        hinge->useLimits = limited;
        hinge->limits.min = -20;
        hinge->limits.max = 20;
        const Vec3 pivot = lamp->transform()->transformPoint(Vec3(0, 1, 0));
        float widest = 0;
        for (int i = 0; i < 150; ++i) {
            steps(1);
            ASSERT_LT(math::distance(lamp->transform()->transformPoint(Vec3(0, 1, 0)), pivot), 0.02f) << "the pivot stays";
            const Vec3 down = -lamp->transform()->up();
            ASSERT_NEAR(down.z, 0, 1e-3f) << "turns about z only";
            widest = std::max(widest, std::fabs(hinge->angle()));
        }
        if (limited) {
            EXPECT_LT(widest, 22) << "degrees";
        } else {
            EXPECT_GT(widest, 100) << "swings through to the far side";
        }
    }
}

TEST_F(JointTest, JointBreaksAboveItsBreakForce) {
    GameObject* hook = box("Hook", Vec3(0, 5, 0), Vec3(0.2f), 1);
    bodyOf(hook)->setKinematic(true);
    GameObject* weight = box("Weight", Vec3(0, 4, 0), Vec3(0.5f), 10);
    auto* strong = weight->addComponent<FixedJoint>();
    strong->connectedBody = bodyOf(hook);
    strong->breakForce = 1000; // holds 98 N
    Ref<Joint> strongRef(strong);
    GameObject* heavy = box("Heavy", Vec3(3, 4, 0), Vec3(0.5f), 100);
    auto* weak = heavy->addComponent<FixedJoint>();
    weak->connectedBody = bodyOf(hook);
    weak->breakForce = 500; // cannot hold 981 N
    Ref<Joint> weakRef(weak);
    steps(50);
    EXPECT_TRUE(strongRef);
    EXPECT_NEAR(weight->transform()->position().y, 4, 0.02f);
    EXPECT_FALSE(weakRef) << "a broken joint is destroyed";
    EXPECT_LT(heavy->transform()->position().y, 3);
}

TEST_F(JointTest, DriveTurnsTheJointFrameToTheInverseOfItsTarget) {
    struct Case {
        const char* what;
        Quat target;
    };
    const Case cases[] = {
        {"yaw", math::euler(0, 90, 0)},
        {"pitch", math::euler(30, 0, 0)},
        {"mixed", math::euler(20, -60, 45)},
        // A leg bend: x raised without renormalising.
        {"unnormalised", Quat(1, 0.5f, 0, 0)},
    };
    struct Frame {
        const char* what;
        Vec3 axis, secondary;
    };
    const Frame frames[] = {{"body axes", Vec3(1, 0, 0), Vec3(0, 1, 0)}, {"turned axes", Vec3(0, 0, 1), Vec3(0, 1, 0)}};
    const Quat rest = math::euler(0, 30, 0);
    for (const Frame& f : frames)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f.what) + " / " + c.what);
            runtime.reset();
            runtime = std::make_unique<Runtime>();
            GameObject* go = box("Part", Vec3(0, 5, 0), Vec3(0.4f, 0.6f, 0.3f), 3);
            go->transform()->setRotation(rest);
            bodyOf(go)->useGravity = false;
            auto* j = go->addComponent<ConfigurableJoint>();
            j->axis = f.axis;
            j->secondaryAxis = f.secondary;
            j->angularXDrive = j->angularYZDrive = drive(500);
            steps(2);
            j->setTargetRotation(c.target);
            steps(100);
            const Quat t = glm::normalize(c.target);
            EXPECT_LT(math::angle(j->currentRotation(), t), 1.0f) << "the joint rotation reaches the target";
            // In body terms: the joint frame J turns by inverse(T) from its rest.
            const Vec3 x = math::normalized(f.axis);
            const Vec3 z = math::normalized(glm::cross(x, f.secondary));
            const Quat frame = glm::quat_cast(Mat3(x, glm::cross(z, x), z));
            const Quat expected = rest * frame * glm::inverse(t) * glm::inverse(frame);
            EXPECT_LT(math::angle(go->transform()->rotation(), expected), 1.0f);
            EXPECT_LT(glm::length(bodyOf(go)->angularVelocity()), 0.05f) << "and holds still there";
        }
}

TEST_F(JointTest, AsymmetricXLimitsStopTheJointRotationOnTheirOwnSide) {
    // A knee: it folds one way far and the other way hardly at all. The limits are read on the
    // joint rotation, the same angle a target with x raised (or lowered) asks for.
    struct Case {
        float asked;    // degrees of joint rotation about X the drive asks for
        float expected; // where the limits stop it
    };
    const Case cases[] = {{-90, -60}, {90, 10}, {-30, -30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        runtime.reset();
        runtime = std::make_unique<Runtime>();
        GameObject* thigh = box("Thigh", Vec3(0, 5, 0), Vec3(0.2f), 1);
        bodyOf(thigh)->setKinematic(true);
        GameObject* shin = box("Shin", Vec3(0, 4.7f, 0), Vec3(0.1f, 0.4f, 0.1f), 2);
        bodyOf(shin)->useGravity = false;
        auto* j = shin->addComponent<ConfigurableJoint>();
        j->connectedBody = bodyOf(thigh);
        j->anchor = Vec3(0, 0.2f, 0);
        j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked;
        j->angularXMotion = ConfigurableJointMotion::Limited;
        j->angularYMotion = j->angularZMotion = ConfigurableJointMotion::Locked;
        j->lowAngularXLimit = -60;
        j->highAngularXLimit = 10;
        j->angularXDrive = j->angularYZDrive = drive(500);
        steps(2);
        j->setTargetRotation(Quat(1, std::tan(c.asked * kDeg2Rad / 2), 0, 0));
        steps(100);
        const Quat q = j->currentRotation();
        EXPECT_NEAR(2 * std::atan2(q.x, q.w) * kRad2Deg, c.expected, 2.0f);
    }
}

TEST_F(JointTest, AChainMovesTheSameWhateverElseIsInTheWorld) {
    // A swinging arm of driven, limited links hung from a kinematic post. The solver does not
    // settle such a chain within its passes, so where the links go depends on the order their
    // constraints are solved in; that order must belong to the chain alone, not to how many
    // other joints the world holds or when they came.
    auto hangChain = [this](float x) {
        GameObject* post = box("Post", Vec3(x, 5, 0), Vec3(0.2f), 1);
        bodyOf(post)->setKinematic(true);
        std::vector<Transform*> links;
        RigidBody* above = bodyOf(post);
        for (int i = 0; i < 6; ++i) {
            GameObject* link = box("Link", Vec3(x + 0.4f * float(i + 1), 5, 0), Vec3(0.4f, 0.1f, 0.1f), 1.0f + 0.5f * float(i));
            auto* j = link->addComponent<ConfigurableJoint>();
            j->connectedBody = above;
            j->anchor = Vec3(-0.2f, 0, 0);
            j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked;
            j->angularXMotion = j->angularYMotion = j->angularZMotion = ConfigurableJointMotion::Limited;
            j->lowAngularXLimit = -40;
            j->highAngularXLimit = 40;
            j->angularYLimit = j->angularZLimit = 30;
            j->angularXDrive = j->angularYZDrive = drive(40);
            j->targetRotation = Quat(1, 0.3f, 0, 0.2f);
            links.push_back(link->transform());
            above = bodyOf(link);
        }
        return links;
    };
    auto run = [&](bool crowded) {
        runtime.reset();
        runtime = std::make_unique<Runtime>();
        if (crowded) {
            hangChain(-20);
            hangChain(20);
        }
        const std::vector<Transform*> links = hangChain(0);
        steps(60);
        std::vector<Vec3> at;
        for (Transform* t : links) at.push_back(t->position());
        return at;
    };
    const std::vector<Vec3> alone = run(false);
    const std::vector<Vec3> crowded = run(true);
    ASSERT_EQ(alone.size(), crowded.size());
    EXPECT_GT(math::distance(alone.back(), Vec3(2.4f, 5, 0)), 0.5f) << "the chain swings";
    for (std::size_t i = 0; i < alone.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(alone[i].x, crowded[i].x);
        EXPECT_EQ(alone[i].y, crowded[i].y);
        EXPECT_EQ(alone[i].z, crowded[i].z);
    }
}

TEST_F(JointTest, ABodyRescaledStepByStepKeepsBothItsJoints) {
    // A character scaled in on reveal: its middle link is the body of one joint and the
    // connected body of another, and every change of scale rebuilds it. Both joints must come
    // back each time, or the chain comes apart.
    GameObject* post = box("Post", Vec3(0, 5, 0), Vec3(0.2f), 1);
    bodyOf(post)->setKinematic(true);
    GameObject* middle = box("Middle", Vec3(0, 4.5f, 0), Vec3(0.1f, 0.8f, 0.1f), 2);
    GameObject* end = box("End", Vec3(0, 4, 0), Vec3(0.1f, 0.8f, 0.1f), 2);
    auto lock = [](ConfigurableJoint* j) { j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked; };
    auto* upper = middle->addComponent<ConfigurableJoint>();
    upper->connectedBody = bodyOf(post);
    upper->anchor = Vec3(0, 0.5f, 0);
    lock(upper);
    auto* lower = end->addComponent<ConfigurableJoint>();
    lower->connectedBody = bodyOf(middle);
    lower->anchor = Vec3(0, 0.5f, 0);
    lock(lower);
    steps(5);
    for (int i = 1; i <= 30; ++i) {
        middle->transform()->setLocalScale(Vec3(1.0f + 0.01f * float(i)));
        steps(1);
        ASSERT_TRUE(upper->isConnected() && lower->isConnected()) << "step " << i;
    }
    steps(100);
    EXPECT_GT(end->transform()->position().y, 3.0f) << "still hanging from the post";
    EXPECT_GT(middle->transform()->position().y, 3.5f);
}

TEST_F(JointTest, WeakDriveGivesWayStrongDriveHolds) {
    // An arm sticking out sideways from a fixed shoulder.
    GameObject* shoulder = box("Shoulder", Vec3(0, 5, 0), Vec3(0.2f), 1);
    bodyOf(shoulder)->setKinematic(true);
    // 5 kg, 0.8 long: 20 N m of gravity about the shoulder.
    GameObject* arm = box("Arm", Vec3(0.5f, 5, 0), Vec3(0.8f, 0.1f, 0.1f), 5);
    auto* j = arm->addComponent<ConfigurableJoint>();
    j->connectedBody = bodyOf(shoulder);
    j->anchor = Vec3(-0.4f, 0, 0);
    j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked;
    j->angularXDrive = j->angularYZDrive = drive(500);
    steps(100);
    EXPECT_GT(arm->transform()->position().y, 4.97f) << "500 holds the arm out";
    j->setAngularXDrive(drive(25));
    j->setAngularYZDrive(drive(25));
    float lowest = 5;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        lowest = std::min(lowest, arm->transform()->position().y);
    }
    EXPECT_LT(lowest, 4.7f) << "25 gives way: the arm swings down";
    j->angularXDrive = j->angularYZDrive = drive(500); // a plain field write works too
    steps(100);
    EXPECT_GT(arm->transform()->position().y, 4.97f) << "and 500 lifts it back";
}

} // namespace
} // namespace rr::test
