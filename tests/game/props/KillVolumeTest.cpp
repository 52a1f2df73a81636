// The kill volume under the level and how a character that leaves play is counted: only the
// character's own parts end it, a lost limb or weapon is just removed, a hostage is never a kill,
// and a character switched off for any other reason (a scene going away) reports nothing.

#include "game/support/CombatFixture.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "props/FallingSoundCube.h"

namespace rr::test {
namespace {

const char* kKind = R"({"EnemyID": 0, "HeadHP": 2, "BodyHP": 3, "HandsHP": 1, "FootHP": 2})";
const Vec3 kInsideVolume(0, -25, 0);

class KillVolumeTest : public CombatFixture {
protected:
    Enemy* make(bool hostage = false) {
        Enemy* e = spawn({0, 0, 0}, 1, kKind);
        e->isHostage = hostage;
        frames(10); // registered at its stop
        return e;
    }
    // Drops a body into the volume: moving a body's transform teleports it.
    void dropIntoVolume(Transform* t) {
        t->setPosition(kInsideVolume);
        frames(3);
    }
};

TEST_F(KillVolumeTest, AWholeCharacterFallingInIsKilledCountedOnceAndSwitchedOff) {
    Enemy* e = make();
    ASSERT_EQ(gm()->EnemyOnFloor[1], 1);
    dropIntoVolume(e->transform());
    EXPECT_TRUE(e->dead);
    EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_EQ(gm()->EnemyDown, 1);
    EXPECT_EQ(gm()->EnemyOnFloor[1], 0) << "its stop no longer waits for it";
    seconds(2.0f);
    EXPECT_EQ(gm()->EnemyDown, 1) << "counted once";
}

TEST_F(KillVolumeTest, ASeveredLimbFallingInIsRemovedAndItsOwnerLivesOn) {
    Enemy* e = make();
    e->HandHit(part(e, partIndex(Part::RightHand))->transform(), "HandR", "APR_RightHand", Color::white());
    frames(1);
    ASSERT_FALSE(e->handR[2]) << "one hit point: the hand came off";
    Ref<GameObject> hand(part(e, partIndex(Part::RightHand))->gameObject());
    dropIntoVolume(hand->transform());
    EXPECT_FALSE(hand) << "the lost hand is removed";
    EXPECT_FALSE(e->dead);
    EXPECT_TRUE(e->gameObject()->activeSelf());
    EXPECT_EQ(gm()->EnemyDown, 0);
    EXPECT_EQ(gm()->EnemyOnFloor[1], 1);
}

TEST_F(KillVolumeTest, ADroppedWeaponFallingInIsRemovedAndItsOwnerLivesOn) {
    Enemy* e = make();
    // A released weapon: a loose body that stays below the character in the tree.
    GameObject* weapon = createObject("Gun", e->transform());
    weapon->addComponent<BoxCollider>()->size = Vec3(0.2f);
    weapon->addComponent<RigidBody>();
    frames(1);
    Ref<GameObject> held(weapon);
    dropIntoVolume(weapon->transform());
    EXPECT_FALSE(held);
    EXPECT_FALSE(e->dead);
    EXPECT_TRUE(e->gameObject()->activeSelf());
    EXPECT_EQ(gm()->EnemyDown, 0);
}

TEST_F(KillVolumeTest, AHostageFallingInIsSwitchedOffButNeverCounted) {
    Enemy* e = make(true);
    dropIntoVolume(e->transform());
    EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_EQ(gm()->EnemyDown, 0);
}

TEST_F(KillVolumeTest, ACharacterSwitchedOffOutsidePlayReportsNothing) {
    // A hostage marked dead by a rope, and an enemy part-way through its death, both switched
    // off as a scene being torn down switches everything off.
    Enemy* hostage = make(true);
    hostage->dead = true;
    Enemy* dying = spawn({3, 0, 0}, 1, kKind);
    frames(10);
    ASSERT_EQ(gm()->EnemyOnFloor[1], 1) << "the hostage is not registered at its stop";
    dying->startSequence(dying->Dead());
    seconds(0.5f);
    hostage->gameObject()->setActive(false);
    dying->gameObject()->setActive(false);
    frames(2);
    EXPECT_EQ(gm()->EnemyDown, 0);
    EXPECT_EQ(gm()->EnemyOnFloor[1], 1);
}

TEST_F(KillVolumeTest, LooseThingsAreRemovedAJellyBoxStaysAndASphereCTakesItsHolder) {
    auto loose = [&](const std::string& name, Transform* parent) {
        GameObject* go = createObject(name, parent);
        go->transform()->setPosition({5, 2, 0});
        go->addComponent<BoxCollider>()->size = Vec3(0.3f);
        go->addComponent<RigidBody>();
        return go;
    };
    Ref<GameObject> crate(loose("Crate", nullptr));
    GameObject* jelly = loose("Jelly", nullptr);
    jelly->tag = "JellyBox";
    GameObject* holder = createObject("Holder");
    GameObject* arm = createObject("Arm", holder->transform());
    Ref<GameObject> sphere(loose("SphereC", arm->transform()));
    frames(1);
    for (GameObject* go : {crate.get(), jelly, sphere.get()}) go->transform()->setPosition(kInsideVolume);
    frames(3);
    EXPECT_FALSE(crate) << "removed";
    EXPECT_TRUE(jelly->activeSelf()) << "left alone";
    EXPECT_TRUE(sphere) << "not removed itself";
    EXPECT_FALSE(holder->activeSelf()) << "the object two levels above it is switched off";
}

TEST_F(KillVolumeTest, AFallingSoundIsPitchedFadesOverThreeSecondsAndGoes) {
    struct Case {
        bool boss;
        float low, high;
    };
    for (const Case& c : {Case{false, 0.8f, 1.2f}, Case{true, 0.35f, 0.65f}}) {
        GameObject* go = createObject("Falling Sound");
        auto* audio = go->addComponent<AudioSource>();
        audio->clip = Resources::load<AudioClip>("fall");
        auto* sound = go->addComponent<FallingSoundCube>();
        Ref<GameObject> alive(go);
        sound->Init(c.boss);
        EXPECT_GE(audio->pitch, c.low);
        EXPECT_LE(audio->pitch, c.high);
        EXPECT_TRUE(audio->isPlaying());
        const float start = audio->volume;
        seconds(1.5f);
        EXPECT_GT(audio->volume, 0.0f);
        EXPECT_LT(audio->volume, start) << "fading";
        seconds(1.4f);
        EXPECT_TRUE(alive);
        EXPECT_LT(audio->volume, 0.05f) << "nearly silent at the end of the fade";
        seconds(0.2f);
        EXPECT_FALSE(alive) << "gone after 3 s";
    }
}

} // namespace
} // namespace rr::test
