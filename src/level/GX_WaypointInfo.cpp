/*
 * Keeps the list of enemies for each stop and reveals hidden ones as the rig advances.
 * RegisterStages numbers the enemies, fills allEnemies and, if the level hides enemies, subscribes
 * ActivateEnemies to the reached-point event. The queries and KillEnemy look up a list by stop and
 * an enemy by its Id. An Id comes from the place held at registration and stays the same when
 * others are removed from the list.
 */
#include "level/GX_WaypointInfo.h"

#include "enemies/Enemy.h"
#include "level/GX_LevelInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scenefile/TypeRegistry.h"
#include "weapon/GunMovement.h"

namespace rr {

void GX_WaypointInfo::RegisterStages() {
    // Once per level: a second run would number the stages again and add a second reveal
    // handler, of which onDestroy removes only one.
    if (registered_) return;
    registered_ = true;
    GX_LevelInfo* level = GX_LevelInfo::instance.get();
    const bool disableEnemies = level && level->disableEnemies;

    // Without stage data, each waypoint gets a record with no enemies. allEnemies stays empty, so
    // CheckIndex is false for every stop.
    if (stages.empty()) {
        log::errorOn(gameObject(), "Stage length is zero!");
        if (_wayPointParent)
            for (Transform* child : _wayPointParent->children()) {
                WaypointInfo w;
                w.point = child;
                stages.push_back(std::move(w));
            }
        allEnemies.clear();
        return;
    }

    allEnemies.clear();
    bool firstNonEmptySeen = false;
    for (std::size_t s = 0; s < stages.size(); ++s) {
        WaypointInfo& stage = stages[s];
        // The loops and lookups below dereference the list without a test, so a null one is
        // replaced by an empty one.
        if (!stage.enemies) stage.enemies = std::make_shared<std::vector<Ref<Enemy>>>();
        auto& list = *stage.enemies;
        if (disableEnemies && !list.empty()) {
            // The first stage that has enemies stays visible. With stages of 0, 2 and 3 enemies,
            // stage 1 is left as it is and stage 2 is marked for hiding.
            if (firstNonEmptySeen)
                stage.deActivateEnemiesAtStart = true;
            else
                firstNonEmptySeen = true;
        }
        for (std::size_t k = 0; k < list.size(); ++k) {
            if (Enemy* e = list[k].get()) {
                // Place 0 of stage 2 gets Id 2001. Ids stay unique for up to 1000 enemies a stage:
                // place 999 of stage 0 gives 1000, and stage 1 begins at 1001.
                e->Id = static_cast<int>(s) * 1000 + static_cast<int>(k) + 1;
                e->PositionIndex = static_cast<int>(s);
            }
        }
        allEnemies[static_cast<int>(s)] = stage.enemies;
    }

    if (!disableEnemies) return;
    GunMovement::OnReachedPoint.add(this, &GX_WaypointInfo::ActivateEnemies);
    subscribed_ = true;
    for (WaypointInfo& stage : stages) {
        if (!stage.deActivateEnemiesAtStart) continue;
        for (auto& e : *stage.enemies)
            if (e) e->SetActiveMeshes(false);
    }
}

void GX_WaypointInfo::onDestroy() {
    // The event is static and can outlive this component; a handler left on it would be called on
    // a destroyed object.
    if (subscribed_) GunMovement::OnReachedPoint.remove(this, &GX_WaypointInfo::ActivateEnemies);
    subscribed_ = false;
}

// A list emptied by KillEnemy stays in the map, so true means that the stop is registered, not
// that enemies remain there.
bool GX_WaypointInfo::CheckIndex(int positionIndex) const { return allEnemies.count(positionIndex) > 0; }

Enemy* GX_WaypointInfo::GetEnemy(int positionIndex, int enemyID) const {
    auto it = allEnemies.find(positionIndex);
    if (it == allEnemies.end()) return nullptr;
    for (const auto& e : *it->second)
        if (e && e->Id == enemyID) return e.get();
    return nullptr;
}

// Ask this before KillEnemy removes the enemy in question; afterwards the list is empty and the
// answer is false.
bool GX_WaypointInfo::CheckLastEnemy(int positionIndex) const {
    auto it = allEnemies.find(positionIndex);
    return it != allEnemies.end() && it->second->size() == 1;
}

void GX_WaypointInfo::KillEnemy(int positionIndex, int enemyID) {
    auto it = allEnemies.find(positionIndex);
    if (it == allEnemies.end()) return;
    auto& list = *it->second;
    for (auto e = list.begin(); e != list.end(); ++e)
        if (e->get() && (*e)->Id == enemyID) {
            // Erasing invalidates the iterator, so the loop must end here.
            list.erase(e);
            return;
        }
}

void GX_WaypointInfo::ActivateEnemies(int index) {
    GX_LevelInfo* level = GX_LevelInfo::instance.get();
    const int ahead = level ? level->enableEnemiesWayPointCount : 1;
    // With a count of 1, reaching stop 2 reveals stage 3; a target past the last stage is ignored.
    const int target = index + ahead;
    if (target < 0 || target >= static_cast<int>(stages.size())) return;
    WaypointInfo& stage = stages[static_cast<std::size_t>(target)];
    if (!stage.deActivateEnemiesAtStart) return;
    for (auto& e : *stage.enemies)
        if (e) e->SetActiveMeshes(true);
}

// A stage's enemy list reads as a plain list of enemy references in scene files.
template <>
struct FieldCodec<std::shared_ptr<std::vector<Ref<Enemy>>>> {
    static bool read(std::shared_ptr<std::vector<Ref<Enemy>>>& out, const Json& j, LoadContext& ctx) {
        // A new list is made for each read, so the values do not land in one that a copied record
        // still shares.
        out = std::make_shared<std::vector<Ref<Enemy>>>();
        return FieldCodec<std::vector<Ref<Enemy>>>::read(*out, j, ctx);
    }
};

RR_REGISTER_RECORD(WaypointInfo, t) {
    t.field("point", &WaypointInfo::point);
    t.field("deActivateEnemiesAtStart", &WaypointInfo::deActivateEnemiesAtStart);
    t.field("enemies", &WaypointInfo::enemies);
}

RR_REGISTER_COMPONENT(GX_WaypointInfo, t) {
    t.field("_wayPointParent", &GX_WaypointInfo::_wayPointParent);
    t.field("stages", &GX_WaypointInfo::stages);
}

} // namespace rr
