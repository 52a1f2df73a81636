// Ray casts and sphere overlaps: nearest hits, layer masks, triggers, compounds.

#include "PhysicsFixture.h"

#include "platform/physics/Physics.h"

#include <algorithm>

namespace rr::test {
namespace {

// Places static and dynamic colliders at known coordinates, then checks what the ray and sphere
// queries in Physics return for them. Expected distances follow from the box faces: a unit box
// centred at x = 2 spans 1.5 to 2.5, so a ray from the origin meets it after 1.5. Several tests
// share the three boxes built by row(), which each must call itself. Most queries run without a
// physics step first, so they also rely on new colliders being visible straight away.
class QueryTest : public PhysicsTest {
protected:
    // Layer indices, not masks: a LayerMask needs 1u << kWall.
    static constexpr int kWall = 9, kGround = 8;

    // Three unit boxes on the +x axis at 2, 4 and 6, on layers Default, Wall and Ground.
    void row() {
        // Mass stays 0 in all three calls, so no RigidBody is added; the raycast test relies on
        // this when it expects a null hit.rigidbody.
        box("Near", Vec3(2, 0, 0), Vec3(1));
        box("Middle", Vec3(4, 0, 0), Vec3(1))->layer = kWall;
        box("Far", Vec3(6, 0, 0), Vec3(1))->layer = kGround;
    }
};

TEST_F(QueryTest, RaycastHitsTheNearestColliderInTheMask) {
    row();
    struct Case {
        LayerMask mask;
        float maxDistance;
        const char* expected; // nullptr: no hit
        float distance;
    };
    // The near faces lie at 1.5, 3.5 and 5.5. A limit of 5.4 therefore stops just short of Far,
    // while the same mask with a limit of 100 reaches it.
    const Case cases[] = {
        {LayerMask::everything(), 100, "Near", 1.5f},
        {LayerMask{1u << kWall}, 100, "Middle", 3.5f},
        {LayerMask{(1u << kWall) | (1u << kGround)}, 100, "Middle", 3.5f},
        {LayerMask{1u << kGround}, 100, "Far", 5.5f},
        {LayerMask{1u << kGround}, 5.4f, nullptr, 0},
        {LayerMask::nothing(), 100, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The direction has length 3 on purpose: distances must still come back in world units,
        // 1.5 for Near and not 0.5.
        const bool any = Physics::raycast(Vec3(0, 0, 0), Vec3(3, 0, 0), c.maxDistance, hit, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(any) << "mask " << c.mask.value;
            // The overload without a RaycastHit has to agree that nothing is there.
            EXPECT_FALSE(Physics::raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), c.maxDistance, c.mask));
            continue;
        }
        ASSERT_TRUE(any) << "mask " << c.mask.value;
        EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1, 1e-3f) << "the normal faces the ray";
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
}

TEST_F(QueryTest, RaysStartingInsideAColliderSkipIt) {
    row();
    RaycastHit hit;
    // The origin is the centre of Near, so the first face reported is that of Middle.
    ASSERT_TRUE(Physics::raycast(Vec3(2, 0, 0), Vec3(1, 0, 0), 100, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Middle");
}

TEST_F(QueryTest, RaycastAllReturnsEveryHitNearestFirst) {
    row();
    auto hits = Physics::raycastAll(Vec3(10, 0, 0), Vec3(-1, 0, 0), 100);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject()->name, "Far");
    EXPECT_EQ(hits[1].collider->gameObject()->name, "Middle");
    EXPECT_EQ(hits[2].collider->gameObject()->name, "Near");
    // Coming from x = 10, the ray meets the +x face of Near at 2.5, hence 10 - 2.5 = 7.5.
    EXPECT_NEAR(hits[2].distance, 7.5f, 1e-3f);
    // Shift binds tighter than |, so this mask holds layers 9 and 0 and drops Far on layer 8.
    hits = Physics::raycastAll(Vec3(10, 0, 0), Vec3(-1, 0, 0), 100, LayerMask{1u << kWall | 1u});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject()->name, "Middle");
}

TEST_F(QueryTest, TriggersAreSkippedUnlessAsked) {
    GameObject* zone = box("Zone", Vec3(2, 0, 0), Vec3(1));
    zone->getComponent<Collider>()->isTrigger = true;
    box("Solid", Vec3(5, 0, 0), Vec3(1));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(1, 0, 0), 100, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Solid");
    ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(1, 0, 0), 100, hit, LayerMask::everything(), QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject()->name, "Zone");

    // The sphere lies wholly inside Zone, so only the trigger rule can leave this result empty.
    EXPECT_TRUE(Physics::overlapSphere(Vec3(2, 0, 0), 0.2f).empty());
    EXPECT_EQ(Physics::overlapSphere(Vec3(2, 0, 0), 0.2f, LayerMask::everything(), QueryTriggerInteraction::Collide).size(), 1u);
}

TEST_F(QueryTest, OverlapSphereFindsWhatItTouchesInTheMask) {
    row();
    GameObject* ball = sphere("Ball", Vec3(4, 2, 0), 0.5f, 1);
    bodyOf(ball)->useGravity = false;
    struct Case {
        Vec3 centre;
        float radius;
        LayerMask mask;
        std::vector<std::string> expected;
    };
    // The gap between Near and Middle runs from 2.5 to 3.5. Around x = 3, radius 0.6 reaches both
    // boxes and 0.4 neither. In the last case the sphere spans y 0.85 to 1.55, above Middle's top
    // at 0.5 but past Ball's bottom at 1.5.
    const Case cases[] = {
        {Vec3(4, 0, 0), 0.1f, LayerMask::everything(), {"Middle"}},          // inside a box
        {Vec3(3, 0, 0), 0.6f, LayerMask::everything(), {"Near", "Middle"}},  // between two
        {Vec3(3, 0, 0), 0.4f, LayerMask::everything(), {}},                  // in the gap
        {Vec3(4, 0, 0), 3.0f, LayerMask::everything(), {"Near", "Middle", "Far", "Ball"}},
        {Vec3(4, 0, 0), 3.0f, LayerMask{1u << kWall | 1u << kGround}, {"Middle", "Far"}},
        {Vec3(4, 1.2f, 0), 0.35f, LayerMask::everything(), {"Ball"}},        // touching the body only
    };
    for (const Case& c : cases) {
        std::vector<Collider*> found;
        Physics::overlapSphere(c.centre, c.radius, c.mask, found);
        std::vector<std::string> names;
        for (Collider* col : found) names.push_back(col->gameObject()->name);
        std::vector<std::string> expected = c.expected;
        // Both lists are sorted because the test does not depend on the order of overlap results.
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << "sphere at " << c.centre.x << "," << c.centre.y << " r " << c.radius;
    }
}

TEST_F(QueryTest, AWideSphereLeavesOutSmallBodiesBeyondItsRadius) {
    // A blast-sized sphere and small dynamic boxes a little inside and well outside it: Bullet
    // reports near misses for such pairs, which the query must not count.
    box("Inside", Vec3(11, 1, 0), Vec3(0.3f, 0.2f, 0.2f), 3);
    // Its nearest point is about 14.7 from the query centre, beyond the radius of 12, yet x and z
    // each stay under 12. It thus overlaps the sphere's bounding box without touching the sphere.
    box("Outside", Vec3(10, 1, 11), Vec3(0.3f, 0.2f, 0.2f), 3);
    box("FarOutside", Vec3(-14, 1, 6), Vec3(0.12f, 0.08f, 0.25f), 1);
    // Without gravity the boxes keep their places during the step below.
    for (GameObject* go : {runtime->find("Inside"), runtime->find("Outside"), runtime->find("FarOutside")})
        bodyOf(go)->useGravity = false;
    steps(1);
    std::vector<Collider*> found;
    Physics::overlapSphere(Vec3(0, 0.5f, 0), 12.0f, LayerMask::everything(), found);
    std::vector<std::string> names;
    for (Collider* col : found) names.push_back(col->gameObject()->name);
    EXPECT_EQ(names, std::vector<std::string>{"Inside"});
}

TEST_F(QueryTest, CompoundsAnswerWithTheChildCollider) {
    GameObject* cart = createObject("Cart");
    cart->transform()->setPosition(Vec3(0, 5, 0));
    auto* rb = cart->addComponent<RigidBody>();
    rb->useGravity = false;
    cart->addComponent<BoxCollider>()->size = Vec3(2, 0.2f, 1);
    // Flag has no RigidBody of its own; as a child of Cart its collider belongs to Cart's body, so
    // a hit on it reports rb. It stands at world y 5.5 to 6.5 with its left face at x = -0.1,
    // which gives the distance 5 - 0.1 = 4.9.
    GameObject* flag = createObject("Flag", cart->transform());
    flag->layer = kWall;
    flag->transform()->setLocalPosition(Vec3(0, 1, 0));
    flag->addComponent<BoxCollider>()->size = Vec3(0.2f, 1, 0.2f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(-5, 6, 0), Vec3(1, 0, 0), 100, hit));
    EXPECT_EQ(hit.collider->gameObject(), flag);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);
    ASSERT_TRUE(Physics::raycast(Vec3(-5, 5, 0), Vec3(1, 0, 0), 100, hit));
    EXPECT_EQ(hit.collider->gameObject(), cart);
    // Cart is on layer 0 but Flag is on kWall, so the mask must be tested against the collider's
    // object and not the body's.
    EXPECT_FALSE(Physics::raycast(Vec3(-5, 6, 0), Vec3(1, 0, 0), 100, hit, LayerMask{1u})) << "each child's own layer";

    std::vector<Collider*> found;
    // The sphere spans y 5.0 to 5.8, reaching both Cart's top at 5.1 and Flag's bottom at 5.5.
    Physics::overlapSphere(Vec3(0, 5.4f, 0), 0.4f, LayerMask::everything(), found);
    ASSERT_EQ(found.size(), 2u) << "both children, each once";
    // The vector still holds two entries here, so a size of 1 also shows that the query replaces
    // old contents instead of appending.
    Physics::overlapSphere(Vec3(0, 6, 0), 0.15f, LayerMask::everything(), found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject(), flag);
}

TEST_F(QueryTest, NewAndRemovedCollidersAreSeenAtOnce) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0, -1, 0), 10, hit));
    GameObject* ground = floor(kGround);
    ASSERT_TRUE(Physics::raycast(Vec3(0, 1, 0), Vec3(0, -1, 0), 10, hit, LayerMask{1u << kGround})) << "no step needed";
    EXPECT_NEAR(hit.distance, 1, 1e-4f);
    // Only the collider is switched off, and again no step runs before the ray has to miss.
    ground->getComponent<Collider>()->setEnabled(false);
    EXPECT_FALSE(Physics::raycast(Vec3(0, 1, 0), Vec3(0, -1, 0), 10, hit));
}

} // namespace
} // namespace rr::test
