// The debug overlay's physics view: colliders outlined where they are, coloured by what they
// are, and joints drawn between their anchors.

#include "support/RuntimeFixture.h"

#include "app/DebugOverlay.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/RigidBody.h"

#include <gmock/gmock.h>

namespace rr::test {
namespace {

using ::testing::HasSubstr;

class DebugOverlayTest : public RuntimeFixture {};

Vec3 from(const DebugLine& l) { return {l.from[0], l.from[1], l.from[2]}; }
Vec3 to(const DebugLine& l) { return {l.to[0], l.to[1], l.to[2]}; }
Color colorOf(const DebugLine& l) { return {l.color[0], l.color[1], l.color[2], l.color[3]}; }

TEST_F(DebugOverlayTest, ABoxIsOutlinedByItsTwelveEdges) {
    GameObject* wall = createObject("Wall");
    wall->transform()->setPosition(Vec3(5, 1, 0));
    wall->addComponent<BoxCollider>()->size = Vec3(2, 4, 6);
    frames(3); // a physics step has run
    std::vector<DebugLine> lines;
    DebugOverlay::physicsLines(lines);
    ASSERT_EQ(lines.size(), 12u);
    float total = 0;
    for (const DebugLine& l : lines) {
        // Every corner is a corner of the box, and every edge runs along one axis.
        for (const Vec3& p : {from(l), to(l)}) {
            EXPECT_NEAR(std::abs(p.x - 5), 1, 1e-4f);
            EXPECT_NEAR(std::abs(p.y - 1), 2, 1e-4f);
            EXPECT_NEAR(std::abs(p.z), 3, 1e-4f);
        }
        total += math::distance(from(l), to(l));
        EXPECT_EQ(colorOf(l), colorOf(lines[0]));
    }
    EXPECT_NEAR(total, 4 * (2 + 4 + 6), 1e-3f);
}

TEST_F(DebugOverlayTest, BodiesAndTriggersTakeTheirOwnColoursAndJointsJoinTheirAnchors) {
    GameObject* ground = createObject("Ground");
    ground->addComponent<BoxCollider>();
    GameObject* sensor = createObject("Sensor");
    sensor->transform()->setPosition(Vec3(0, 5, 0));
    sensor->addComponent<BoxCollider>()->isTrigger = true;
    GameObject* a = createObject("A");
    a->transform()->setPosition(Vec3(-3, 10, 0));
    a->addComponent<BoxCollider>();
    a->addComponent<RigidBody>();
    GameObject* b = createObject("B");
    b->transform()->setPosition(Vec3(3, 10, 0));
    b->addComponent<BoxCollider>();
    RigidBody* bb = b->addComponent<RigidBody>();
    a->addComponent<FixedJoint>()->connectedBody = bb;
    frames(3); // a physics step has run
    std::vector<DebugLine> lines;
    DebugOverlay::physicsLines(lines);
    ASSERT_EQ(lines.size(), 4 * 12u + 2u); // four boxes, the joint's link and its axis
    // Box lines come in twelves; the first lines of each box give its colour.
    std::vector<Color> colors;
    for (std::size_t k = 0; k < 48; k += 12) colors.push_back(colorOf(lines[k]));
    EXPECT_NE(colors[0], colors[1]); // static and trigger
    EXPECT_NE(colors[0], colors[2]); // static and body
    EXPECT_EQ(colors[2], colors[3]); // two awake bodies
    const DebugLine& link = lines[48];
    EXPECT_NEAR(link.from[0], -3, 0.1f);
    EXPECT_NEAR(link.to[0], -3, 0.1f); // the connected anchor sits where A's was at set-up
}

TEST_F(DebugOverlayTest, TheFiguresReadAsTheFrameCostThem) {
    FrameFigures f;
    f.frameMilliseconds = 16.67;
    f.physicsMilliseconds = 0.5;
    f.physicsSteps = 1;
    f.awakeBodies = 3;
    f.bodies = 40;
    f.drawCalls = 21;
    f.allocations = 0;
    const std::string text = DebugOverlay::describe(f);
    EXPECT_THAT(text, HasSubstr("frame 16.67 ms"));
    EXPECT_THAT(text, HasSubstr("physics 0.50 ms (1 step)"));
    EXPECT_THAT(text, HasSubstr("bodies 3 awake of 40"));
    EXPECT_THAT(text, HasSubstr("draw calls 21"));
    EXPECT_THAT(text, HasSubstr("allocations 0 in the frame"));
}

} // namespace
} // namespace rr::test
