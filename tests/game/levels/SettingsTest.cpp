// The settings' dressing in every shipped level keeps out of the lane: nothing of it has a
// collider, nothing standing comes within 11 units of the track, flat detail stays off the road,
// and the playable ground reaches well past every waypoint.

#include "support/RuntimeFixture.h"

#include "props/GX_IntractableObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/SceneManager.h"

#include <algorithm>
#include <cmath>

namespace rr::test {
namespace {

constexpr float kLaneClearance = 11.0f; // dressing that stands keeps this far from the track
constexpr float kRoadHalfWidth = 2.2f;  // the road and its rails, for flat detail
constexpr float kFlatHeight = 0.6f;     // lower than this counts as flat detail
constexpr float kGroundMargin = 20.0f;  // the ground reaches at least this far past each waypoint

struct Track {
    std::vector<Vec2> points;
    float distance(Vec2 p) const {
        float best = kInfinity;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const Vec2 a = points[i], d = points[i + 1] - a;
            const float l2 = glm::dot(d, d);
            const float t = l2 > 0 ? std::clamp(glm::dot(p - a, d) / l2, 0.0f, 1.0f) : 0.0f;
            best = std::min(best, glm::length(p - (a + d * t)));
        }
        return best;
    }
};

GameObject* root(const std::string& name) {
    for (GameObject* go : SceneManager::activeScene().rootObjects())
        if (go->name == name) return go;
    return nullptr;
}

// The nearest the track comes to a renderer's footprint: its mesh's bounds through its
// transform, sampled across the box (corners, edges and inside), in the ground plane.
float footprintDistance(const MeshRenderer& r, const Track& track, float& top, float& bottom) {
    const Mat4& m = r.transform()->localToWorldMatrix();
    const Vec3 lo = r.mesh->boundsMin, hi = r.mesh->boundsMax;
    float best = kInfinity;
    top = -kInfinity;
    bottom = kInfinity;
    constexpr int kSteps = 6;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j)
            for (int k = 0; k <= 1; ++k) {
                const Vec3 local(lo.x + (hi.x - lo.x) * static_cast<float>(i) / kSteps, k ? hi.y : lo.y,
                                 lo.z + (hi.z - lo.z) * static_cast<float>(j) / kSteps);
                const Vec3 w = Vec3(m * Vec4(local, 1));
                best = std::min(best, track.distance({w.x, w.z}));
                top = std::max(top, w.y);
                bottom = std::min(bottom, w.y);
            }
    return best;
}

class SettingsTest : public RuntimeFixture {
protected:
    void checkLoadedLevel(const std::string& level);
};

// Every level of the build list, and the dev scene of each setting (some settings have no level
// of their own yet).
TEST_F(SettingsTest, EveryLevelsDressingKeepsOutOfTheLane) {
    SceneManager::scanBuildList();
    ASSERT_GT(SceneManager::sceneCountInBuildSettings(), 0);
    for (int index = 0; index < SceneManager::sceneCountInBuildSettings(); ++index) {
        ASSERT_TRUE(SceneManager::loadSceneNow(index)) << SceneManager::lastError();
        checkLoadedLevel(SceneManager::buildList()[static_cast<std::size_t>(index)].name);
    }
    for (const char* setting : {"village", "farm", "fortress", "docks", "rooftops", "snow", "desert", "night"}) {
        const std::string file = std::string("levels/dev/setting-") + setting + ".json";
        ASSERT_TRUE(SceneManager::loadFileNow(file)) << SceneManager::lastError();
        checkLoadedLevel(file);
    }
}

void SettingsTest::checkLoadedLevel(const std::string& level) {
    {
        GameObject* waypoints = root("Waypoints");
        ASSERT_NE(waypoints, nullptr) << level;
        Track track;
        for (Transform* w : waypoints->transform()->children())
            track.points.push_back({w->position().x, w->position().z});
        ASSERT_GE(track.points.size(), 2u) << level;

        GameObject* dressing = root("Dressing");
        ASSERT_NE(dressing, nullptr) << level << " has no dressing";
        std::vector<Collider*> colliders;
        dressing->getComponentsInChildren(colliders, true);
        for (const Collider* c : colliders) ADD_FAILURE() << level << ": " << c->gameObject()->name << " has a collider";

        std::vector<MeshRenderer*> renderers;
        dressing->getComponentsInChildren(renderers, true);
        EXPECT_GT(renderers.size(), 50u) << level << " is barely dressed";
        for (const MeshRenderer* r : renderers) {
            if (!r->mesh) continue;
            float top = 0, bottom = 0;
            const float d = footprintDistance(*r, track, top, bottom);
            const std::string what = level + ": " + r->transform()->parent()->gameObject()->name + "/" + r->gameObject()->name;
            if (top <= 0.0f) continue; // under the ground (a roof level's street and walls)
            if (top < kFlatHeight) EXPECT_GT(d, kRoadHalfWidth) << what << " lies on the road";
            else EXPECT_GT(d, kLaneClearance) << what << " stands " << d << " units from the track";
        }

        // The ground the enemies and the fallen stand on reaches past every waypoint.
        GX_Ground* ground = nullptr;
        for (GameObject* go : SceneManager::activeScene().rootObjects())
            if (go->name == "Ground") ground = go->getComponent<GX_Ground>();
        ASSERT_NE(ground, nullptr) << level;
        const auto* box = ground->gameObject()->getComponent<BoxCollider>();
        ASSERT_NE(box, nullptr) << level;
        for (const Vec2& p : track.points)
            for (const Vec2 off : {Vec2(kGroundMargin, 0), Vec2(-kGroundMargin, 0), Vec2(0, kGroundMargin), Vec2(0, -kGroundMargin)}) {
                const Vec3 local = box->transform()->inverseTransformPoint(Vec3(p.x + off.x, 0, p.y + off.y)) - box->center;
                EXPECT_TRUE(std::abs(local.x) <= box->size.x * 0.5f && std::abs(local.z) <= box->size.z * 0.5f)
                    << level << ": the ground ends within " << kGroundMargin << " units of a waypoint";
            }
    }
}

} // namespace
} // namespace rr::test
