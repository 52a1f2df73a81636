/*
 * Turns a LevelSpec into scene JSON, loads it, and gives tests handles to the rig and the enemies.
 * SetUp prepares an empty save directory and starts recording reached points; the test then calls
 * load, and play after that if it wants the run to start. The lookups rely on the object names
 * that load writes, so the two must change together.
 */
#include "game/support/LevelFixture.h"

#include "platform/save/SaveStore.h"

#include <filesystem>
#include <sstream>

namespace rr::test {

void LevelFixture::SetUp() {
    RuntimeFixture::SetUp();
    saveDir = (std::filesystem::temp_directory_path() /
               ("rr-level-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                  .string();
    std::filesystem::remove_all(saveDir);
    SaveStore::configure(saveDir);
    // Subscribed before load runs, so points reported in a level's first frames are recorded as
    // well.
    GunMovement::OnReachedPoint.subscribe([this](int p) { reached.push_back(p); });
}

void LevelFixture::TearDown() {
    RuntimeFixture::TearDown();
    std::filesystem::remove_all(saveDir);
}

// The text is assembled by hand, and JSON allows no trailing comma, so each list writes its comma
// before every item but the first.
void LevelFixture::load(const LevelSpec& spec) {
    std::ostringstream s;
    s << R"({"objects": [)";
    s << R"({"id": "gm", "name": "GameManager", "components": [{"type": "GameManager", "fields": {"_SuperPowerData": "#gm", "AllColor": ["#FF0000", "#00FF00"]}}, {"type": "GX_SuperPowerData"}]},)";
    s << R"({"id": "ui", "name": "Menu", "components": [{"type": "UiManager"}]},)";
    s << R"({"name": "Cameras", "components": [{"type": "GX_CameraManager"}], "children": [)"
      << R"({"id": "vcam", "name": "Gameplay VCam", "components": [{"type": "VirtualCamera", "fields": {"priority": 1}}]},)"
      << R"({"id": "vcam2", "name": "Other VCam", "components": [{"type": "VirtualCamera", "fields": {"priority": 5}}]}]},)";
    s << R"({"id": "waypoints", "name": "Waypoints", "children": [)";
    // With the default spacing of 8, W0 to W5 stand at z = 0, 8, 16, 24, 32 and 40.
    for (int w = 0; w < spec.waypoints; ++w)
        s << (w ? "," : "") << R"({"name": "W)" << w << R"(", "position": [0, 0, )" << w * spec.spacing << "]}";
    s << "]},";
    // noStages wins over enemiesPerStage. An empty list gives one enemy-free stage per waypoint,
    // while {2, 0, 1} gives three stages whatever the waypoint count.
    const int stages = spec.noStages                 ? 0
                       : spec.enemiesPerStage.empty() ? spec.waypoints
                                                      : static_cast<int>(spec.enemiesPerStage.size());
    s << R"({"id": "enemies", "name": "Enemies", "children": [)";
    // Kept across stages because early ones may be empty: with {0, 2} the first enemy written is
    // e1_0, which must have no comma.
    bool first = true;
    for (int st = 0; st < stages; ++st) {
        const int n = spec.enemiesPerStage.empty() ? 0 : spec.enemiesPerStage[static_cast<std::size_t>(st)];
        for (int k = 0; k < n; ++k) {
            // Enemies line up beside the path: with spacing 8, e1_1 stands at (4, 0, 8). The stage
            // list below uses the id, and enemy() uses the name.
            s << (first ? "" : ",") << R"({"id": "e)" << st << "_" << k << R"(", "name": "Enemy )" << st << "_" << k
              << R"(", "tag": "Enemy", "position": [)" << 3 + k << ", 0, " << st * spec.spacing
              << R"(], "components": [{"type": "Enemy"}], "children": [{"name": "APR_Root"}, {"name": "APR_Body"}]})";
            first = false;
        }
    }
    s << "]},";
    s << R"({"name": "Level", "components": [{"type": "GX_LevelInfo", "fields": {"_enemyParent": "#enemies", "_wayPointParent": "#waypoints", "mainVirtualCamera": "#vcam", "levelIndex": 1, "disableEnemies": )"
      << (spec.disableEnemies ? "true" : "false") << R"(, "enableEnemiesWayPointCount": )" << spec.enableEnemiesWayPointCount
      << R"(}}, {"type": "GX_WaypointInfo", "fields": {"_wayPointParent": "#waypoints", "stages": [)";
    for (int st = 0; st < stages; ++st) {
        const int n = spec.enemiesPerStage.empty() ? 0 : spec.enemiesPerStage[static_cast<std::size_t>(st)];
        // A stage past the end of the chain points at W0, so the reference still names a waypoint:
        // with 6 waypoints, stage 6 does this.
        s << (st ? "," : "") << R"({"point": "#waypoints/W)" << (st < spec.waypoints ? st : 0) << R"(", "enemies": [)";
        for (int k = 0; k < n; ++k) s << (k ? "," : "") << "\"#e" << st << "_" << k << "\"";
        s << "]}";
    }
    s << "]}}]}";
    if (spec.withRig)
        s << R"(,{"id": "rig", "name": "Gun-0", "tag": "Player", "components": [{"type": "GunMovement", "fields": {"look": true, "rotSpeed": 4, "_ignoreDistance": 30}}]})";
    // Pasted in as it is, so extraObjects must neither begin nor end with a comma.
    if (!spec.extraObjects.empty()) s << "," << spec.extraObjects;
    s << "]}";
    // A failed load leaves this function only; the calling test carries on.
    ASSERT_TRUE(SceneManager::loadFromString(s.str(), "level-fixture.json")) << SceneManager::lastError();
    // The menu's JSON sets no playerMovement, so the rig is bound here once both exist.
    if (UiManager::instance && spec.withRig) UiManager::instance->playerMovement = rig();
}

GunMovement* LevelFixture::rig() const {
    GameObject* go = runtime->find("Gun-0");
    return go ? go->getComponent<GunMovement>() : nullptr;
}

// Needs a loaded level, since UiManager's instance is used directly.
void LevelFixture::play() { UiManager::instance->OnPlayBtn(); }

Enemy* LevelFixture::enemy(int stage, int place) const {
    GameObject* go = runtime->find("Enemy " + std::to_string(stage) + "_" + std::to_string(place));
    return go ? go->getComponent<Enemy>() : nullptr;
}

} // namespace rr::test
