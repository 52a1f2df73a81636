// What touches the rig's trigger: doors open, boxes go, an enemy body loses the level, weapons
// and dead enemies do not.

#include "game/support/LevelFixture.h"

#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/audio/AudioSource.h"
#include "services/AudioManager.h"

namespace rr::test {
namespace {

// Builds a level without its usual rig and adds a kinematic trigger box tagged "Player", a door, a
// crate and an audio manager. SetUp loads the level, then each test teleports the trigger onto one
// object with moveRigTo, so the contact comes from physics and not from a direct call. What
// followed is read from the loseGame flag, the door's Animator or the objects left in the scene.
class RigContactsTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        LevelSpec spec;
        spec.withRig = false;
        // Stage 0 stays empty and stage 1 gets one enemy, which the last test fetches as enemy(1,
        // 0) and looks up as "Enemy 1_0".
        spec.enemiesPerStage = {0, 1};
        // The door clip is at index 6, after six equal clicks, so a wrong index shows up in the
        // clip's name. The door's Animator starts disabled, so finding it enabled proves the
        // contact.
        spec.extraObjects = R"(
          {"name": "Audio", "components": [
            {"type": "AudioSource", "fields": {"playOnAwake": false}},
            {"type": "AudioManager", "fields": {"sfxManager": {"audios": ["click", "click", "click", "click", "click", "click", "door"]}}}]},
          {"id": "rig", "name": "Gun-0", "tag": "Player", "layer": "Player", "components": [
            {"type": "GunMovement"},
            {"type": "RigidBody", "fields": {"isKinematic": true, "useGravity": false}},
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}}]},
          {"name": "door", "position": [0, 0, 30], "components": [
            {"type": "BoxCollider", "fields": {"size": [2, 2, 0.2]}},
            {"type": "Animator", "enabled": false}]},
          {"name": "Crate", "tag": "Box", "position": [0, 0, 40], "components": [
            {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})";
        load(spec);
        frames(2);
    }
    // Puts the rig on `where` and lets physics report the overlap.
    void moveRigTo(const Vec3& where) {
        rig()->transform()->setPosition(where);
        frames(3);
    }
};

TEST_F(RigContactsTest, DoorPlaysItsSoundAndSwingsOpen) {
    moveRigTo({0, 0, 30});
    EXPECT_TRUE(runtime->find("door")->getComponent<Animator>()->enabled());
    EXPECT_EQ(AudioManager::instance->audioSource->clip->name, "door");
    EXPECT_FALSE(gm()->loseGame);
}

TEST_F(RigContactsTest, BoxesAreClearedAway) {
    moveRigTo({0, 0, 40});
    frames(1);
    EXPECT_EQ(runtime->find("Crate"), nullptr);
}

TEST_F(RigContactsTest, AnEnemyBodyLosesButWeaponsAndTheDeadDoNot) {
    Enemy* e = enemy(1, 0);
    GameObject* body = e->transform()->getChild(1)->gameObject();
    body->addComponent<BoxCollider>()->size = Vec3(0.5f);
    // A weapon holder under an object named "Weapons" touching the rig is harmless.
    GameObject* weapons = createObject("Weapons", e->transform());
    GameObject* sword = createObject("Sword", weapons->transform());
    sword->addComponent<BoxCollider>()->size = Vec3(0.3f);
    // Moved aside so that the rig, whose box reaches 1 unit from its centre, can touch the sword
    // without the body.
    weapons->transform()->setPosition({20, 0, 0});
    frames(1);

    moveRigTo(weapons->transform()->position());
    EXPECT_FALSE(gm()->loseGame);

    e->dead = true;
    moveRigTo(body->transform()->position());
    EXPECT_FALSE(gm()->loseGame) << "a dead enemy's body is harmless";

    e->dead = false;
    // Leaving the body ends the overlap, so the next move is a new entry into the trigger.
    moveRigTo({0, 0, 0});
    moveRigTo(body->transform()->position());
    EXPECT_TRUE(gm()->loseGame);
    frames(1);
    EXPECT_EQ(runtime->find("Enemy 1_0"), nullptr) << "the character that reached the rig is removed";
}

} // namespace
} // namespace rr::test
