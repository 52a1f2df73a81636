// Aiming and firing: cadence under a held pointer, UI and pause, pooled projectiles and their
// two-second return, recoil triggers, super power drain.

#include "game/support/LevelFixture.h"

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/ChainLinkRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/window/Screen.h"
#include "services/GX_ObjectPooler.h"
#include "weapon/BaseSuperPower.h"
#include "weapon/GX_SuperPowerData.h"
#include "weapon/PlayerManager.h"
#include "weapon/RopeGun.h"
#include "weapon/RopeGunMover.h"

#include <gmock/gmock.h>

namespace rr::test {
namespace {

class GunTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        Input::releaseAll();
        std::string err;
        ASSERT_TRUE(Resources::templateFromString("TestProjectile", R"({
            "name": "Projectile", "layer": "Projectile",
            "components": [
              {"type": "RigidBody", "fields": {"useGravity": false, "mass": 0.2}},
              {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.1}},
              {"type": "RopeGunMover", "fields": {"speed": 3000}}
            ]})", err)) << err;
        LevelSpec spec;
        spec.extraObjects = R"(
          {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -4], "components": [{"type": "Camera"}]},
          {"name": "Pool", "components": [{"type": "GX_ObjectPooler", "fields": {"objects": [
              {"type": "Bullet_1", "blueprint": "TestProjectile", "amount": 4}]}}]},
          {"name": "Loadout", "components": [{"type": "PlayerManager", "fields": {"gunMode": "UseAnimation"}}]},
          {"name": "GunHolder", "position": [0, 1, 0], "children": [
            {"name": "Gun", "components": [{"type": "RopeGun", "enabled": false, "fields": {"firedelay": 0.2}}],
             "children": [{"name": "Recoil", "children": [{"name": "Model", "children": [{"name": "Muzzle", "position": [0, 0, 1]}]}]}]}
          ]})";
        load(spec);
        gun = runtime->find("Gun")->getComponent<RopeGun>();
        UiManager::instance->_ropeGun = gun;
        frames(2);
        play();
        seconds(0.5f); // the play tweens end and enable the gun
        ASSERT_TRUE(gun->enabled());
    }
    void TearDown() override {
        Input::releaseAll();
        LevelFixture::TearDown();
    }
    int activeProjectiles() const {
        int n = 0;
        for (auto& o : GX_ObjectPooler::Instance->objectedPooled[ObjectPoolerInfo::ObjectType::Bullet_1])
            if (o && o->activeSelf()) ++n;
        return n;
    }
    RopeGun* gun = nullptr;
};

TEST_F(GunTest, HoldingFiresAtTheFireDelayCadence) {
    gun->firedelay = 0.2f;
    std::vector<float> shots;
    GameObject* last = nullptr;
    Input::setPointer(true, {540, 960});
    const float start = Time::time();
    for (int f = 0; f < 40; ++f) { // about 0.67 s; the pool has four projectiles, none returns yet
        frames(1);
        if (gun->RopeProjectile.get() != last) {
            last = gun->RopeProjectile.get();
            shots.push_back(Time::time() - start);
        }
    }
    Input::setPointer(false, {540, 960});
    ASSERT_GE(shots.size(), 3u);
    // The first held frame fires; then one shot per 0.2 s, each within a frame of its time.
    const float frame = kFrame + 1e-4f;
    EXPECT_LE(shots[0], frame);
    EXPECT_NEAR(shots[1] - shots[0], 0.2f, frame);
    EXPECT_NEAR(shots[2] - shots[0], 0.4f, 2 * frame);
    EXPECT_EQ(shots.size(), 4u) << "0, 0.2, 0.4, 0.6 s";
    EXPECT_NEAR(gun->delayIdleTime, 0.2f / 1.3f, 1e-5f);
}

TEST_F(GunTest, TappingFasterThanTheDelayFiresOncePerDelay) {
    int shots = 0;
    Ref<GameObject> last;
    for (int tap = 0; tap < 6; ++tap) { // six taps in 0.2 s
        Input::setPointer(true, {540, 960});
        frames(1);
        if (gun->RopeProjectile.get() != last.get()) {
            ++shots;
            last = gun->RopeProjectile;
        }
        Input::setPointer(false, {540, 960});
        frames(1);
    }
    EXPECT_EQ(shots, 1);
}

// The distance from `p` to the line through `origin` along `dir`.
float distanceToLine(const Vec3& p, const Vec3& origin, const Vec3& dir) {
    const Vec3 d = math::normalized(dir);
    const Vec3 v = p - origin;
    return glm::length(v - d * glm::dot(v, d));
}

// What the finger covers is what the shot's line meets, near and far: a plate standing on the
// touch ray at each distance, for points across the screen. The line of fire is the muzzle's
// position along its forward axis, the way a launched projectile flies.
TEST_F(GunTest, TheLineOfFirePassesThroughTheSceneUnderTheFinger) {
    Camera* cam = Camera::main();
    Transform* muzzle = gun->firePoint.get();
    ASSERT_TRUE(cam && muzzle);
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    GameObject* plate = createObject("Plate");
    plate->addComponent<BoxCollider>()->size = Vec3(3, 3, 0.1f);
    for (float fx : {0.2f, 0.5f, 0.8f})
        for (float fy : {0.25f, 0.5f, 0.75f})
            for (float along : {6.0f, 15.0f, 30.0f, 60.0f}) {
                const Vec2 screen(fx * w, fy * h);
                const Ray ray = cam->screenPointToRay(screen);
                const Vec3 touched = ray.getPoint(along);
                plate->transform()->setPosition(touched);
                plate->transform()->lookAt(touched + ray.direction);
                Physics::syncTransforms();
                Input::setPointer(true, screen);
                frames(2);
                RaycastHit hit;
                ASSERT_TRUE(Physics::raycast(ray.origin, ray.direction, 200, hit));
                EXPECT_LT(distanceToLine(hit.point, muzzle->position(), muzzle->forward()), 0.3f)
                    << "screen " << fx << ", " << fy << " at " << along << " units";
                Input::setPointer(false, screen);
                frames(1);
            }
}

TEST_F(GunTest, OverEmptySkyTheGunAimsAtTheFarEndOfTheTouchRay) {
    const Vec2 screen(900, 1500);
    Input::setPointer(true, screen);
    frames(2);
    const Ray ray = Camera::main()->screenPointToRay(screen);
    const Vec3 far = ray.getPoint(gun->aimDistance);
    EXPECT_LT(distanceToLine(far, gun->firePoint->position(), gun->firePoint->forward()), 0.3f);
    Input::setPointer(false, screen);
}

TEST_F(GunTest, PauseStopsAimingAndFiring) {
    gm()->pause = true;
    Input::setPointer(true, {540, 960});
    frames(10);
    EXPECT_EQ(activeProjectiles(), 0);
    gm()->pause = false;
    frames(1);
    EXPECT_EQ(activeProjectiles(), 1);
}

TEST_F(GunTest, NoAimingOrFiringOverUi) {
    std::string err;
    auto tmpl = Resources::templateFromString("TestPanel", R"({
        "name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}],
        "children": [{"name": "Panel", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0.3]}},
            {"type": "Image", "fields": {"color": "#ffffff"}}]}]})", err);
    ASSERT_TRUE(tmpl) << err;
    ASSERT_NE(instantiate(tmpl), nullptr);
    frames(1);
    const Quat before = gun->transform()->rotation();
    Input::setPointer(true, {540, 100}); // bottom of the screen: over the panel
    frames(10);
    EXPECT_EQ(activeProjectiles(), 0);
    EXPECT_LT(math::angle(gun->transform()->rotation(), before), 0.01f);
}

TEST_F(GunTest, ProjectilesComeFromThePoolFlyAndReturnAfterTwoSeconds) {
    Input::setPointer(true, {540, 960});
    frames(1);
    Input::setPointer(false, {540, 960});
    GameObject* p = gun->RopeProjectile.get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->transform()->parent(), GX_ObjectPooler::Instance->objects[0].parent.get());
    const Vec3 start = p->transform()->position();
    seconds(1.0f);
    // speed 3000 x 0.02 s step = 60 units per second along its forward axis.
    EXPECT_NEAR(math::distance(p->transform()->position(), start), 60.0f, 3.0f);
    EXPECT_TRUE(p->activeSelf());
    seconds(1.05f);
    EXPECT_FALSE(p->activeSelf()) << "back to the pool 2 s after launch";
    EXPECT_EQ(GX_ObjectPooler::Instance->objectedPooled[ObjectPoolerInfo::ObjectType::Bullet_1].size(), 4u);
}

// The rope's links (templates 0 and 1 of the chain on the object of RopeRenderer 0) take the
// chosen rope colour at launch; a third template is not the rope's and keeps its own.
TEST_F(GunTest, ALaunchTintsTheRopesFirstTwoLinkTemplates) {
    GameObject* projectile = createObject("Projectile");
    projectile->setActive(false);
    auto* mover = projectile->addComponent<RopeGunMover>();
    GameObject* knot = createObject("Knot", projectile->transform());
    auto* chain = knot->addComponent<ChainLinkRenderer>();
    const Color before(0.5f, 0.5f, 0.5f);
    std::vector<MaterialRef> mats;
    for (int k = 0; k < 3; ++k) {
        mats.push_back(std::make_shared<Material>(before));
        chain->linkTemplates.push_back({Mesh::primitive("torus"), mats.back(), Vec3(0.2f)});
    }
    mover->RopeRenderer = {knot->addComponent<MeshRenderer>()};
    PlayerManager::Instance->ProjectileId = 1;
    projectile->setActive(true);
    EXPECT_EQ(mover->RopeColor, gm()->AllColor[1]);
    EXPECT_EQ(mats[0]->color, gm()->AllColor[1]);
    EXPECT_EQ(mats[1]->color, gm()->AllColor[1]);
    EXPECT_EQ(mats[2]->color, before);
}

TEST_F(GunTest, ACountedContactKeepsTheProjectileOutOfTheReturn) {
    Input::setPointer(true, {540, 960});
    frames(1);
    Input::setPointer(false, {540, 960});
    GameObject* p = gun->RopeProjectile.get();
    auto* mover = p->getComponent<RopeGunMover>();
    seconds(1.9f);
    mover->dis = false; // the hit logic's first counted contact
    seconds(0.3f);
    EXPECT_TRUE(p->activeSelf());
    // Relaunching starts clean.
    mover->stop();
    p->setActive(false);
    p->setActive(true);
    EXPECT_FALSE(mover->_stop);
    EXPECT_TRUE(mover->dis);
}

TEST_F(GunTest, AnimationTriggersNameVariants) {
    auto* anims = gun->gameObject()->addComponent<GX_GunAnimations>();
    anims->animations = {{AnimationType::Fire, 3}, {AnimationType::Idle, 1}};
    std::set<std::string> seen;
    for (int k = 0; k < 200; ++k) seen.insert(anims->GetAnimationTrigger(AnimationType::Fire));
    EXPECT_EQ(seen, (std::set<std::string>{"Fire0", "Fire1", "Fire2"}));
    EXPECT_EQ(anims->GetAnimationTrigger(AnimationType::Idle), "Idle0");
    EXPECT_EQ(anims->GetAnimationTrigger(AnimationType::None), "");
}

TEST_F(GunTest, ShotsDrainTheBarWhileASuperPowerRuns) {
    auto* power = runtime->find("Loadout")->addComponent<MultiShotSuperPower>();
    power->useCountLimit = false; // the power runs on; only the bar arithmetic is at stake
    power->countLimit = 3;
    power->shotCount = 0;
    PlayerManager::Instance->selectedSuperPower = power;
    auto* data = gm()->_SuperPowerData.get();
    SuperPower def;
    def.type = SuperPower::ExtraPowers::Default;
    def.powerForce = 7;
    data->superPowers = {def};
    data->powerLeft = 20;
    PlayerManager::Instance->ActivateRandomSuperPower();
    ASSERT_TRUE(PlayerManager::Instance->anySuperPowerActivated);
    std::vector<int> bar;
    for (int shot = 0; shot < 4; ++shot) {
        Input::setPointer(true, {540, 960});
        frames(1);
        bar.push_back(data->powerLeft);
        Input::setPointer(false, {540, 960});
        seconds(0.25f);
    }
    // 20 / 3 = 6 per shot; the fourth shot would reach -4, which clamps to 0 and resets to Default.
    EXPECT_THAT(bar, ::testing::ElementsAre(14, 8, 2, 0));
    EXPECT_FLOAT_EQ(data->currentSuperPower.powerForce, 7) << "an empty bar resets the power to Default";
    EXPECT_FALSE(data->defualtPower);

    // With the count limit on, the use that reaches it ends the power.
    power->useCountLimit = true;
    power->_usedCounts = 0;
    PlayerManager::Instance->ActivateRandomSuperPower();
    for (int shot = 0; shot < 3; ++shot) {
        Input::setPointer(true, {540, 960});
        frames(1);
        Input::setPointer(false, {540, 960});
        seconds(0.25f);
    }
    EXPECT_FALSE(PlayerManager::Instance->anySuperPowerActivated);
}

} // namespace
} // namespace rr::test
