// Walls: the hits that break them, the nails planted below the break count with their cracks,
// what goes with the wall when it breaks, the broken copy, and the rig held until the break.

#include "game/support/CombatFixture.h"
#include "game/support/LevelFixture.h"

#include "app/AllocationCounter.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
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
    // rfind from position 0 can match only at the very start of a name, which makes it a prefix
    // test. Objects that are switched off do not count.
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
        // Stands in for whatever the projectile touches first, so that the wall is its second
        // contact.
        firstContact = createObject("Rig Trigger")->addComponent<BoxCollider>();
    }

    // The real wall template (6 x 3.6 x 0.4, front face toward -Z) at z = 5.
    GX_Wall* makeWall(int hitsToDestroy, int stop = 0, float x = 0) {
        GameObject* go = instantiate(Resources::loadTemplate("BrickWall"), Vec3(x, 1.8f, 5), math::identity());
        GX_Wall* w = go->getComponent<GX_Wall>();
        w->hitsToDestroy = hitsToDestroy;
        w->positionIndex = stop;
        return w;
    }

    // One counted projectile hit on the wall's face at height y.
    void shoot(GX_Wall* wall, float x = 0, float y = 1.5f) {
        GameObject* p = rope->gameObject();
        // Switched off while it is moved, so the jump raises no contacts on the way, and on again
        // so that its enabling code runs afresh for each shot.
        p->setActive(false);
        // The front face lies at 5 - 0.2 = 4.8, so the centre sits 0.1 before it and the sphere of
        // radius 0.15 just reaches in.
        p->transform()->setPositionAndRotation(Vec3(x, y, 4.7f), math::identity());
        p->setActive(true);
        rope->onTriggerEnter(*firstContact);
        rope->onTriggerEnter(*wall->gameObject()->getComponent<BoxCollider>());
    }

    PhysicsWorld::Stats physics() { return runtime->system<PhysicsWorld>().stats(); }

    Rope* rope = nullptr;
    Collider* firstContact = nullptr;
};

// Every collider and fixed joint of an object and its children.
template <class T>
std::vector<T*> allOf(GameObject* go) {
    std::vector<T*> out;
    if (go) go->getComponentsInChildren(out, true);
    return out;
}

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
    // The event is shared by all walls, so only a break of this very wall adds one.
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
    // Kept in the order of the children, so start[k] and pieces[k] are the same piece below.
    for (Transform* p : pieces) start.push_back(p->position());
    seconds(0.5f);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const Vec3 out = start[k] - wall->transform()->position();
        const Vec3 moved = pieces[k]->position() - start[k];
        // The dot product is positive when a piece moves outward on the ground plane. A piece near
        // the centre has almost no outward direction, so its movement along +Z, the way the shot
        // was heading, is added.
        EXPECT_GT(glm::dot(Vec3(out.x, 0, out.z), Vec3(moved.x, 0, moved.z)) + moved.z, 0.0f)
            << "piece " << k << " flies away from the wall's centre";
    }
    // 0.5 s has already passed, so this reads the copy at about 1.6 s.
    seconds(1.1f);
    EXPECT_FALSE(wall->brokenWall) << "the broken copy is removed 1.5 s after the break";
    // The event is static and the handler refers to locals of this test, so it must not outlive
    // them.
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

// A wall makes its nails and broken copy as it starts, under a switched-off holder. Until shown
// they are out of play: nothing of theirs enters the physics world (not even to leave it again at
// once, which would move the world's ids and the order it solves in), rays and bodies pass
// through where they stand, and no hook of theirs runs (a kept nail never welds on its own).
TEST_F(WallTest, KeptNailsAndBrokenCopyAreOutOfPlayUntilShown) {
    frames(1);
    const PhysicsWorld::Stats before = physics();
    GX_Wall* wall = makeWall(4);
    frames(1);
    ASSERT_EQ(wall->keptNails.size(), 3u) << "hitsToDestroy - 1 nails kept";
    ASSERT_TRUE(wall->keptBrokenWall);
    ASSERT_TRUE(wall->keptHolder);
    // Moved into open air, so that anything met there can only be theirs.
    wall->keptHolder->transform()->setPosition(Vec3(40, 30, 40));
    const PhysicsWorld::Stats kept = physics();
    EXPECT_EQ(kept.colliders - before.colliders, 1) << "only the wall's own collider entered the world";
    EXPECT_EQ(kept.bodies - before.bodies, 1) << "only the wall's own body";
    EXPECT_EQ(kept.bodyBuilds - before.bodyBuilds, 1);
    EXPECT_EQ(kept.bodiesAdded - before.bodiesAdded, 1) << "no kept copy's body went into the world and out again";
    EXPECT_EQ(kept.collidersAdded - before.collidersAdded, 1) << "no kept copy's collider went in and out again";

    std::vector<Collider*> keptColliders = allOf<Collider>(wall->keptBrokenWall.get());
    for (const Ref<GameObject>& n : wall->keptNails)
        for (Collider* c : allOf<Collider>(n.get())) keptColliders.push_back(c);
    ASSERT_GE(keptColliders.size(), 15u) << "12 pieces and 3 nails";
    std::vector<DebugCollider> inWorld;
    runtime->system<PhysicsWorld>().debugColliders(inWorld);
    for (const DebugCollider& d : inWorld)
        EXPECT_EQ(std::count(keptColliders.begin(), keptColliders.end(), d.collider), 0) << "a kept copy's collider is in the world";
    for (Collider* c : keptColliders) {
        EXPECT_EQ(c->attachedRigidbody(), nullptr) << c->gameObject()->name;
        RaycastHit hit;
        const Vec3 at = c->transform()->position();
        if (Physics::raycast(at + Vec3(0, 0, -3), Vec3(0, 0, 1), 6.0f, hit, LayerMask::everything())) {
            EXPECT_EQ(std::count(keptColliders.begin(), keptColliders.end(), hit.collider), 0) << "a ray met a kept copy";
        }
    }
    // A loose box dropped through where they stand falls on, touching nothing.
    GameObject* box = createObject("Box");
    box->transform()->setPosition(wall->keptBrokenWall->transform()->position() + Vec3(0, 0.3f, 0.6f));
    box->addComponent<BoxCollider>()->size = Vec3(0.4f);
    box->addComponent<RigidBody>();
    const int pairs = physics().touchingPairs;
    frames(3);
    EXPECT_EQ(physics().touchingPairs, pairs) << "the box touched a kept copy";

    seconds(AttachedNail::kAttachDelay + 0.5f);
    for (const Ref<GameObject>& n : wall->keptNails) {
        const AttachedNail* nail = n->getComponent<AttachedNail>();
        EXPECT_FALSE(nail->rb) << "a kept nail never woke (waking, it finds its body)";
        EXPECT_FALSE(nail->attached) << "a kept nail's delay never started";
        EXPECT_TRUE(allOf<FixedJoint>(n.get()).size() > 0);
        for (FixedJoint* j : allOf<FixedJoint>(n.get())) EXPECT_FALSE(j->isConnected());
    }
    EXPECT_EQ(physics().bodies, kept.bodies + 1) << "still nothing of theirs but the box";

    // Shown, a nail enters the world where it was planted.
    GameObject* next = wall->keptNails.back().get();
    shoot(wall);
    EXPECT_EQ(wall->keptNails.size(), 2u);
    ASSERT_TRUE(next->activeInHierarchy()) << "the last kept nail is planted first";
    EXPECT_LT(math::distance(next->transform()->position(), Vec3(0, 1.5f, 4.2f)), Rope::kNailHeightJitter + 0.01f);
    frames(1);
    inWorld.clear();
    runtime->system<PhysicsWorld>().debugColliders(inWorld);
    const Collider* planted = next->getComponent<Collider>();
    EXPECT_TRUE(std::any_of(inWorld.begin(), inWorld.end(), [&](const DebugCollider& d) { return d.collider == planted; }));
    EXPECT_EQ(countNails(), 1);
}

// Once its walls have started, a level's nails and breaks allocate nothing: the hit that plants
// a nail takes a kept one, the nail welds with joints it carries (its component list does not
// grow) in the frames after the hit, and the breaking hit shows the kept broken copy with its
// fade made ahead. The physics world reuses the records of bodies that left it; the first
// wall's cycle here leaves it those, as a level's earlier play does. The nails' joints find
// their records and room in the bodies' joint lists kept as the wall's holder was woken.
TEST_F(WallTest, PlantingWeldingAndBreakingAllocateNothingOnceTheWallsHaveStarted) {
    Random::seed(3);
    constexpr int kHits = 4;
    GX_Wall* first = makeWall(kHits);
    GX_Wall* wall = makeWall(kHits, 0, 20.0f);
    frames(1);
    // The hits below the break (each followed by the frames in which the nail meets the wall and
    // welds to it), then the breaking hit and the broken copy's flight.
    std::uint64_t hitAllocations = 0, breakAllocations = 0;
    auto plant = [&](GX_Wall* w, float x) {
        hitAllocations = 0;
        for (int k = 1; k < kHits; ++k) {
            const std::uint64_t before = heapAllocationCount();
            shoot(w, x - 1.5f + 0.75f * static_cast<float>(k));
            frames(3);
            hitAllocations += heapAllocationCount() - before;
        }
    };
    auto breakWall = [&](GX_Wall* w, float x) {
        const std::uint64_t before = heapAllocationCount();
        shoot(w, x);
        breakAllocations = heapAllocationCount() - before;
        seconds(GX_Wall::kBrokenSeconds + 0.2f);
    };
    plant(first, 0);
    breakWall(first, 0);
    destroyImmediate(first->gameObject());
    frames(1);

    const bool tracing = AllocationTrace::available();
    if (tracing) {
        AllocationTrace::enable();
        AllocationTrace::beginFrame();
    }
    std::vector<Ref<GameObject>> nails(wall->keptNails.rbegin(), wall->keptNails.rend()); // taken last first
    std::vector<std::size_t> joints;
    for (const Ref<GameObject>& n : nails) joints.push_back(allOf<FixedJoint>(n.get()).size());
    plant(wall, 20.0f);
    for (std::size_t k = 0; k < nails.size(); ++k) {
        ASSERT_TRUE(nails[k]) << "nail " << k;
        ASSERT_TRUE(nails[k]->activeInHierarchy()) << "nail " << k << " planted";
        EXPECT_TRUE(nails[k]->getComponent<AttachedNail>()->attachedToWall) << "nail " << k;
        const std::vector<FixedJoint*> now = allOf<FixedJoint>(nails[k].get());
        EXPECT_EQ(now.size(), joints[k]) << "nail " << k << " welded with the joints it carries";
        EXPECT_TRUE(std::any_of(now.begin(), now.end(), [&](FixedJoint* j) {
            return j->isConnected() && j->connectedBody.get() == wall->gameObject()->getComponent<RigidBody>();
        })) << "nail " << k << " is welded to the wall";
    }
    breakWall(wall, 20.0f);
    if (tracing) {
        AllocationTrace::commitFrame();
        if (hitAllocations + breakAllocations > 0) AllocationTrace::print(stdout, 8);
    }
    EXPECT_FALSE(wall->active);
    EXPECT_EQ(wall->cracksCreated, kHits - 1);
    EXPECT_FALSE(wall->brokenWall) << "the broken copy is gone after its time";
    if (mallocCounted()) {
        EXPECT_EQ(hitAllocations, 0u) << "heap allocations of the hits that planted nails";
        EXPECT_EQ(breakAllocations, 0u) << "heap allocations of the breaking hit";
    }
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
    // cameraFocused turning true marks the moment the wall takes hold of the rig, and the position
    // held is read right then.
    ASSERT_TRUE(runUntil([&] { return wall->cameraFocused; }, 10.0f)) << "the rig reaches the wall's stop";
    const Vec3 held = rig()->transform()->position();
    EXPECT_LT(held.z, 9.0f) << "held at stop 1 (z = 8), a frame's travel at most past it";
    seconds(20.0f);
    EXPECT_LT(math::distance(rig()->transform()->position(), held), 0.5f) << "however long the player waits";
    // ShouldStop stays false through the whole wait and turns true only with the break, so it is
    // the sign that the rig may go on.
    EXPECT_FALSE(rig()->ShouldStop);

    // The hit names no projectile and still counts towards the break.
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
    // Broken before play() starts the run, so the wall is already down when the rig comes to its
    // stop. No hitsToDestroy is set here, so the template's own count applies and one hit has to
    // be enough.
    wall->HitObject(nullptr);
    play();
    ASSERT_TRUE(runUntil([&] { return rig()->transform()->position().z > 20.0f; }, 15.0f));
    EXPECT_FALSE(wall->cameraFocused);
}

} // namespace
} // namespace rr::test
