/*
 * Loads a one-level combat scene from inline JSON, points the save store at a directory of the
 * test's own, and builds enemies on demand. SetUp must have succeeded before the helpers are used,
 * because they find "Gun-0" and "Enemies" by name in the loaded scene. spawn turns each request
 * into a fresh template and instantiates it, and jointOf then reaches into the ragdoll bodies of
 * the result. TearDown closes the runtime and deletes the directory.
 */
#include "game/support/CombatFixture.h"

#include "platform/save/SaveStore.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/scenefile/SceneManager.h"

#include <filesystem>

namespace rr::test {

void CombatFixture::SetUp() {
    RuntimeFixture::SetUp();
    // The directory carries the running test's name, so differently named tests do not read each
    // other's saves.
    saveDir_ = (std::filesystem::temp_directory_path() /
                ("rr-combat-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                   .string();
    // Clears what an earlier run may have left if it stopped before TearDown, so the save starts
    // empty.
    std::filesystem::remove_all(saveDir_);
    SaveStore::configure(saveDir_);
    // Values starting with # refer to the object with that id. Ground is 1 high and centred at
    // -0.5, so its top is y = 0. KillVolume spans -27 to -23, above WorldGround's top at -39.5, so
    // a falling body meets it first. The rig starts on W0 at z = -20, and the four empty stages
    // match the four waypoints.
    const char* scene = R"({"objects": [
      {"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0], "components": [
          {"type": "BoxCollider", "fields": {"size": [80, 1, 80]}}]},
      {"name": "WorldGround", "layer": "Ground", "position": [0, -40, 0], "components": [
          {"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]},
      {"name": "KillVolume", "position": [0, -25, 0], "components": [
          {"type": "BoxCollider", "fields": {"size": [400, 4, 400]}}, {"type": "FallDetector"}]},
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -6], "components": [{"type": "Camera"}]},
      {"id": "gm", "name": "GameManager", "components": [
          {"type": "GameManager", "fields": {"_SuperPowerData": "#gm", "_enemyData": [{"EnemyID": 0, "Point": 4}]}},
          {"type": "GX_SuperPowerData", "fields": {"currentSuperPower": {"type": "Default", "powerForce": 2}}}]},
      {"name": "Menu", "components": [{"type": "UiManager"}]},
      {"name": "Audio", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}},
          {"type": "AudioManager", "fields": {"sfxManager": {"audios": ["click"]}, "balloonClips": ["balloon_pop_0"]}}]},
      {"name": "Cameras", "components": [{"type": "GX_CameraManager"}], "children": [
          {"id": "vcam", "name": "VCam", "components": [{"type": "VirtualCamera"}]}]},
      {"name": "Pool", "components": [{"type": "GX_ObjectPooler", "fields": {"objects": [
          {"type": "Hit_Particle", "blueprint": "HitParticle", "amount": 2},
          {"type": "SkeletonHit_Particle", "blueprint": "SkeletonHitParticle", "amount": 2},
          {"type": "Angry_Emote", "blueprint": "AngryEmote", "amount": 1},
          {"type": "Shocked_Emote", "blueprint": "ShockedEmote", "amount": 1},
          {"type": "Nervous_Emote", "blueprint": "NervousEmote", "amount": 1},
          {"type": "Good_Text", "blueprint": "GoodText", "amount": 1},
          {"type": "Awesome_Text", "blueprint": "AwesomeText", "amount": 1},
          {"type": "Perfect_Text", "blueprint": "PerfectText", "amount": 1},
          {"type": "Exellent_Text", "blueprint": "ExellentText", "amount": 1}]}}]},
      {"id": "waypoints", "name": "Waypoints", "children": [
          {"name": "W0", "position": [0, 0, -20]}, {"name": "W1", "position": [0, 0, -8]},
          {"name": "W2", "position": [0, 0, 4]}, {"name": "W3", "position": [0, 0, 16]}]},
      {"id": "enemies", "name": "Enemies"},
      {"name": "Level", "components": [
          {"type": "GX_LevelInfo", "fields": {"_enemyParent": "#enemies", "_wayPointParent": "#waypoints",
                                              "mainVirtualCamera": "#vcam", "levelIndex": 1}},
          {"type": "GX_WaypointInfo", "fields": {"_wayPointParent": "#waypoints", "stages": [{}, {}, {}, {}]}}]},
      {"id": "rig", "name": "Gun-0", "tag": "Player", "position": [0, 0, -20], "components": [{"type": "GunMovement"}]},
      {"name": "Loadout", "components": [{"type": "PlayerManager", "fields": {"guns": ["#rig"]}}]}
    ]})";
    ASSERT_TRUE(SceneManager::loadFromString(scene, "combat-fixture.json")) << SceneManager::lastError();
    // The flags are set after these two frames, so they win over anything start-up code writes to
    // them.
    frames(2);
    gm()->enableARP = true;
    gm()->startGame = true;
}

// The directory goes last, so files written while the runtime shuts down are removed too.
void CombatFixture::TearDown() {
    RuntimeFixture::TearDown();
    std::filesystem::remove_all(saveDir_);
}

GameObject* CombatFixture::rig() const { return runtime->find("Gun-0"); }

// Returns null after recording a test failure, so callers should check the result before using it.
// The scene's "Enemies" object must still exist, as it becomes the parent.
Enemy* CombatFixture::spawn(const Vec3& position, int stop, const std::string& kindJson, const std::string& templateName) {
    std::string err;
    // The counter moves on even if the build fails, so names are not reused: the first call makes
    // Character0 with the template Character0Template.
    const std::string name = "Character" + std::to_string(spawned_++);
    // kindJson is pasted in unquoted and must be a complete JSON object; "{}" overrides nothing.
    const std::string text = R"({"template": ")" + templateName + R"(", "name": ")" + name +
                             R"(", "components": [{"type": "Enemy", "fields": {"_enemyData": )" + kindJson + "}}]}";
    TemplateRef t = Resources::templateFromString(name + "Template", text, err);
    if (!t) {
        ADD_FAILURE() << err;
        return nullptr;
    }
    Transform* parent = runtime->find("Enemies")->transform();
    GameObject* go = instantiate(t, position, math::identity(), parent);
    if (!go) {
        ADD_FAILURE() << "the enemy template did not build";
        return nullptr;
    }
    Enemy* e = go->getComponent<Enemy>();
    e->PositionIndex = stop;
    // spawned_ was already raised above, so the first character at stop 1 gets 1 * 1000 + 1 =
    // 1001. Ids stay distinct for fewer than 1000 spawns.
    e->Id = stop * 1000 + spawned_;
    return e;
}

// Null means that the body is gone or that its object has no ConfigurableJoint. The index goes
// straight into rb and must be in range.
ConfigurableJoint* CombatFixture::jointOf(Enemy* e, int index) {
    RigidBody* b = part(e, index);
    return b ? b->gameObject()->getComponent<ConfigurableJoint>() : nullptr;
}

} // namespace rr::test
