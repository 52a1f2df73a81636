// Walls: the hits that break them, the nails planted below the break count with their cracks,
// what goes with the wall when it breaks, the broken copy, and the rig held until the break.

#include "game/support/CombatFixture.h"
#include "game/support/LevelFixture.h"

#include "app/AllocationCounter.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/SceneLoader.h"
#include "props/GX_Wall.h"
#include "props/WallDecals.h"
#include "weapon/AttachedNail.h"
#include "weapon/Rope.h"
#include "weapon/RopeGunMover.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace rr::test {
namespace {

// Objects in the scene whose name starts with `prefix` (decals are named after their template).
int countNamed(std::string_view prefix) {
    int n = 0;
    for (Transform* t : findObjectsOfType<Transform>())
        if (t->gameObject()->activeInHierarchy() && t->gameObject()->name.rfind(prefix, 0) == 0) ++n;
    return n;
}

int countNails() {
    int n = 0;
    for (AttachedNail* nail : findObjectsOfType<AttachedNail>())
        if (nail->gameObject()->activeInHierarchy()) ++n;
    return n;
}

class WallTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        std::string err;
        ASSERT_TRUE(Resources::templateFromString("WallProjectile", R"({
            "name": "Projectile", "layer": "Projectile", "components": [
              {"type": "RigidBody", "fields": {"useGravity": false, "mass": 0.5}},
              {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.15}},
              {"type": "RopeGunMover", "fields": {"speed": 3000, "LockedRope": ["Nail"]}},
              {"type": "Rope"}]})", err)) << err;
        GameObject* p = instantiate(Resources::loadTemplate("WallProjectile"), Vec3(0, 1.5f, -10), math::identity());
        rope = p->getComponent<Rope>();
        p->getComponent<RopeGunMover>()->_stop = true; // placed by hand here
        firstContact = createObject("Rig Trigger")->addComponent<BoxCollider>();
    }

    // The real wall template (6 x 3.6 x 0.4, front face toward -Z) at z = 5.
    GX_Wall* makeWall(int hitsToDestroy, int stop = 0) {
        GameObject* go = instantiate(Resources::loadTemplate("BrickWall"), Vec3(0, 1.8f, 5), math::identity());
        GX_Wall* w = go->getComponent<GX_Wall>();
        w->hitsToDestroy = hitsToDestroy;
        w->positionIndex = stop;
        return w;
    }

    // One counted projectile hit on the wall's face at height y.
    void shoot(GX_Wall* wall, float x = 0, float y = 1.5f) {
        GameObject* p = rope->gameObject();
        p->setActive(false);
        p->transform()->setPositionAndRotation(Vec3(x, y, 4.7f), math::identity());
        p->setActive(true);
        rope->onTriggerEnter(*firstContact);
        rope->onTriggerEnter(*wall->gameObject()->getComponent<BoxCollider>());
    }

    Rope* rope = nullptr;
    Collider* firstContact = nullptr;
};

TEST_F(WallTest, HitsBelowTheBreakCountPlantNailsThatCrackTheWallAndTheBreakClearsThem) {
    struct Case {
        int hitsToDestroy;
        int nails; // planted before the break
    };
    for (const Case c : {Case{1, 0}, Case{3, 2}}) {
        Random::seed(11);
        GX_Wall* wall = makeWall(c.hitsToDestroy);
        frames(1);
        for (int k = 1; k < c.hitsToDestroy; ++k) {
            shoot(wall, -1.5f + 1.5f * static_cast<float>(k));
            EXPECT_TRUE(wall->active) << "hit " << k << " of " << c.hitsToDestroy;
            frames(3); // the nail meets the wall at the next physics steps
        }
        EXPECT_EQ(countNails(), c.nails) << c.hitsToDestroy;
        EXPECT_EQ(wall->cracksCreated, c.nails);
        EXPECT_EQ(countNamed("Crack_"), 2 * c.nails) << "two crack decals per nail";
        EXPECT_EQ(static_cast<int>(wall->objectsToDestroy.size()), c.nails) << "each nail goes at the break";
        ASSERT_NE(findObjectOfType<WallDecals>(), nullptr) << "the wall stocked the scene's decals";
        EXPECT_EQ(findObjectOfType<WallDecals>()->shownFor(wall), 2 * c.nails) << "two cracks shown for each nail";

        shoot(wall);
        EXPECT_FALSE(wall->active) << c.hitsToDestroy;
        EXPECT_EQ(wall->cracksCreated, c.nails) << "the breaking hit plants no nail";
        EXPECT_FALSE(wall->gameObject()->getComponent<MeshRenderer>()->enabled());
        EXPECT_FALSE(wall->gameObject()->getComponent<BoxCollider>()->enabled()) << "shots pass where the wall stood";
        frames(1);
        EXPECT_EQ(countNails(), 0) << "nails go with the wall";
        EXPECT_EQ(countNamed("Crack_"), 0) << "cracks go with the wall";
        destroyImmediate(wall->gameObject());
        frames(1);
    }
}

TEST_F(WallTest, TheBrokenCopyFliesApartAndIsGoneAfterItsTime) {
    GX_Wall* wall = makeWall(1);
    int breaks = 0;
    const auto token = GX_Wall::OnWallBreak.subscribe([&](GX_Wall* w) { breaks += w == wall; });
    frames(1);
    shoot(wall);
    GameObject* broken = wall->brokenWall.get();
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(breaks, 1) << "the break is announced once";
    EXPECT_EQ(broken->transform()->localScale(), wall->transform()->localScale());
    const auto& pieces = broken->transform()->children();
    ASSERT_FALSE(pieces.empty());
    std::vector<Vec3> start;
    for (Transform* p : pieces) start.push_back(p->position());
    seconds(0.5f);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const Vec3 out = start[k] - wall->transform()->position();
        const Vec3 moved = pieces[k]->position() - start[k];
        EXPECT_GT(glm::dot(Vec3(out.x, 0, out.z), Vec3(moved.x, 0, moved.z)) + moved.z, 0.0f)
            << "piece " << k << " flies away from the wall's centre";
    }
    seconds(1.1f);
    EXPECT_FALSE(wall->brokenWall) << "the broken copy is removed 1.5 s after the break";
    GX_Wall::OnWallBreak.unsubscribe(token);
}

// The cracks and blood a much-nailed wall shows come from the scene's kept decals: placing them
// in play allocates nothing, each template shows at most its kept copies (the oldest moves to the
// newest hit), and the break takes them back for the next wall.
TEST_F(WallTest, DecalsComeFromKeptCopiesCappedPerTemplateAndGoBackAtTheBreak) {
    Random::seed(5);
    GX_Wall* wall = makeWall(1);
    frames(1);
    WallDecals* decals = findObjectOfType<WallDecals>();
    ASSERT_NE(decals, nullptr) << "the wall stocked the scene's decals as it started";
    RaycastHit hit;
    hit.normal = Vec3(0, 0, -1);
    hit.point = Vec3(0, 1.5f, 4.8f);
    // 6 to 8 decals a call: the first 60 calls show every kept copy (the scene's lists of
    // shown renderers reach their size), the next 60 move the oldest.
    std::uint64_t allocations = 0;
    for (int k = 0; k < 120; ++k) {
        hit.point.x = -2.0f + 0.035f * static_cast<float>(k);
        const std::uint64_t before = heapAllocationCount();
        wall->CreateBlood(hit);
        if (k >= 60) allocations += heapAllocationCount() - before;
    }
    if (mallocCounted()) {
        EXPECT_EQ(allocations, 0u) << "heap allocations placing 400 blood decals over shown ones";
    }
    const int bloodTemplates = static_cast<int>(wall->bloodTexturesNames.size());
    EXPECT_EQ(decals->shownFor(wall), bloodTemplates * WallDecals::kPerTemplate)
        << "every blood template's copies are shown, none more";
    EXPECT_EQ(countNamed("Blood_"), bloodTemplates * WallDecals::kPerTemplate);

    GX_Wall* next = makeWall(1);
    frames(1);
    EXPECT_EQ(findObjectOfType<WallDecals>(), decals) << "one store serves every wall of the scene";
    wall->HitObject(nullptr); // the break
    EXPECT_EQ(decals->shownFor(wall), 0);
    EXPECT_EQ(countNamed("Blood_"), 0) << "blood goes with the wall";
    next->CreateBlood(hit);
    EXPECT_GE(decals->shownFor(next), 6) << "the next wall takes the copies given back";
    EXPECT_LE(decals->shownFor(next), 8);
}

// The rig, its stop cleared, heads on; the wall of that stop turns it and holds it.
class WallHaltTest : public LevelFixture {};

TEST_F(WallHaltTest, TheWallHoldsTheRigAtItsStopUntilItBreaks) {
    LevelSpec spec;
    spec.waypoints = 5;
    spec.extraObjects = R"({"template": "BrickWall", "name": "Wall", "position": [0, 1.8, 13],
        "components": [{"type": "GX_Wall", "fields": {"positionIndex": 1, "hitsToDestroy": 2}}]})";
    load(spec);
    frames(2);
    play();
    GX_Wall* wall = runtime->find("Wall")->getComponent<GX_Wall>();
    ASSERT_TRUE(runUntil([&] { return wall->cameraFocused; }, 10.0f)) << "the rig reaches the wall's stop";
    const Vec3 held = rig()->transform()->position();
    EXPECT_LT(held.z, 9.0f) << "held at stop 1 (z = 8), a frame's travel at most past it";
    seconds(20.0f);
    EXPECT_LT(math::distance(rig()->transform()->position(), held), 0.5f) << "however long the player waits";
    EXPECT_FALSE(rig()->ShouldStop);

    wall->HitObject(nullptr);
    frames(1);
    EXPECT_FALSE(rig()->ShouldStop) << "one hit of two leaves it standing";
    wall->HitObject(nullptr);
    EXPECT_TRUE(rig()->ShouldStop) << "the breaking hit releases the rig at once";
    seconds(1.0f);
    EXPECT_GT(rig()->transform()->position().z, held.z + 3.0f) << "the rig travels on";
}

// A hostage or flying man of the wall's stop starts its own look-at as the rig arrives; the rig
// must still end up facing the wall it has to break, whichever look-at ran last.
TEST_F(WallHaltTest, ALookAtElsewhereWhileTheWallHoldsLeavesTheRigFacingTheWall) {
    LevelSpec spec;
    spec.waypoints = 5;
    spec.extraObjects = R"({"template": "BrickWall", "name": "Wall", "position": [0, 1.8, 13],
        "components": [{"type": "GX_Wall", "fields": {"positionIndex": 1, "hitsToDestroy": 2}}]},
        {"name": "Prisoner", "position": [9, 0, 9]})";
    load(spec);
    frames(2);
    play();
    GX_Wall* wall = runtime->find("Wall")->getComponent<GX_Wall>();
    ASSERT_TRUE(runUntil([&] { return wall->cameraFocused; }, 10.0f));
    rig()->LookAtMe(runtime->find("Prisoner"), 2.0f); // started after the wall's, as update order may have it
    seconds(3.0f);
    const auto facing = [&](const Vec3& target) {
        Vec3 to = target - rig()->transform()->position(), f = rig()->transform()->forward();
        to.y = f.y = 0;
        return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(to), glm::normalize(f)), -1.0f, 1.0f)));
    };
    EXPECT_LT(facing(wall->transform()->position()), 5.0f) << "the rig faces the wall that holds it";

    wall->HitObject(nullptr);
    wall->HitObject(nullptr);
    EXPECT_FALSE(rig()->heldBy) << "the break lets go";
    rig()->LookAtMe(runtime->find("Prisoner"), 2.0f);
    seconds(1.0f);
    EXPECT_LT(facing(runtime->find("Prisoner")->transform()->position()), 20.0f)
        << "once the wall is down, look-ats turn the rig again";
}

TEST_F(WallHaltTest, AWallBrokenBeforeTheRigArrivesNeverHoldsIt) {
    LevelSpec spec;
    spec.waypoints = 5;
    spec.extraObjects = R"({"template": "BrickWall", "name": "Wall", "position": [0, 1.8, 21],
        "components": [{"type": "GX_Wall", "fields": {"positionIndex": 2}}]})";
    load(spec);
    frames(2);
    GX_Wall* wall = runtime->find("Wall")->getComponent<GX_Wall>();
    wall->HitObject(nullptr);
    play();
    ASSERT_TRUE(runUntil([&] { return rig()->transform()->position().z > 20.0f; }, 15.0f));
    EXPECT_FALSE(wall->cameraFocused);
}

} // namespace
} // namespace rr::test
