/*
 * Inspects a built level without playing it and collects readable problems. checkFile and
 * checkText have SceneInspector build the scene, run checkLevel on its root objects and put the
 * loader's problems ahead of the game's own. The checks share one LevelCheck and build on each
 * other: findLevel supplies the level's description, checkWaypoints the chain and its length,
 * checkStages the stop of each listed enemy, and checkEnemies the enemy list that the spawn and
 * ground checks read. Their order in checkLevel therefore matters. A problem is reported and the
 * checks go on, unless there is nothing left to test against.
 */
#include "level/LevelChecker.h"

#include "enemies/Enemy.h"
#include "level/GX_LevelInfo.h"
#include "level/GX_WaypointInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/SceneInspector.h"
#include "props/GX_IntractableObject.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace rr {

namespace {

// A length or coordinate to one decimal (two below a metre), as a report reads best.
std::string number(float v) {
    // The switch is made on the unrounded value: 0.849 prints as "0.85" and 12.34 as "12.3".
    char buf[32];
    std::snprintf(buf, sizeof buf, std::abs(v) < 1.0f ? "%.2f" : "%.1f", static_cast<double>(v));
    return buf;
}

// Climbs from the object to its root and puts each parent's name in front, giving "Enemies/Enemy
// 3". A null object gives an empty path, which describe takes to mean the file as a whole.
std::string objectPath(const GameObject* go) {
    std::string path;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
    return path;
}

// All roots fill the same list, so this relies on getComponentsInChildren adding to out and not
// clearing it.
template <class T>
void collect(const std::vector<GameObject*>& roots, std::vector<T*>& out) {
    for (GameObject* root : roots) root->getComponentsInChildren(out, true);
}

// What one level's checks share: the file, the problem list and the level's parts.
struct LevelCheck {
    // The first three members are references to checkLevel's arguments, so a LevelCheck must not
    // outlive that call. They also have to stay first and in this order, because checkLevel
    // initialises them by position.
    const std::string& file;
    std::vector<LevelProblem>& out;
    const std::vector<GameObject*>& roots;
    GX_LevelInfo* info = nullptr;
    GX_WaypointInfo* registry = nullptr;
    Transform* waypoints = nullptr;
    int len = 0;                      // waypoints in the chain
    std::vector<Enemy*> enemies;      // the children of _enemyParent that are enemies
    std::map<const Enemy*, int> stopOf; // each listed enemy's stop

    void report(const GameObject* go, std::string message) { out.push_back({file, objectPath(go), std::move(message)}); }
};

// The level's description and its registry: one of each, on one object.
bool findLevel(LevelCheck& c) {
    std::vector<GX_LevelInfo*> infos;
    collect(c.roots, infos);
    if (infos.empty()) {
        c.report(nullptr, "no GX_LevelInfo: a level needs one (its waypoints, enemies and cameras)");
        return false;
    }
    // The first description found is the one checked; each further one is only reported.
    for (std::size_t k = 1; k < infos.size(); ++k)
        c.report(infos[k]->gameObject(), "a second GX_LevelInfo: only one describes the level");
    c.info = infos[0];
    c.registry = c.info->gameObject()->getComponent<GX_WaypointInfo>();
    // A missing registry does not end the run: the later checks test for it, and waypoints, spawns
    // and ground can still be judged.
    if (!c.registry) c.report(c.info->gameObject(), "no GX_WaypointInfo next to GX_LevelInfo: no stop would hold the rig");
    return true;
}

// The chain the rig travels: it wins on reaching the second-to-last waypoint.
void checkWaypoints(LevelCheck& c) {
    c.waypoints = c.info->_wayPointParent.get();
    // When this returns early, len stays 0. The stage checks read that as "chain unknown" and skip
    // their comparisons with it.
    if (!c.waypoints) {
        c.report(c.info->gameObject(), "GX_LevelInfo._wayPointParent is not set: the rig has no waypoints");
        return;
    }
    c.len = c.waypoints->childCount();
    if (c.len < LevelChecker::kMinWaypoints)
        c.report(c.waypoints->gameObject(),
                 format("the waypoint chain has {} waypoints, too short: the rig needs a start, a stop and the point "
                        "after the winning one (at least {})",
                        c.len, LevelChecker::kMinWaypoints));
}

// The registry's stages: stage s holds the rig at waypoint s while its enemies stand.
void checkStages(LevelCheck& c) {
    // Besides reporting, this fills stopOf, which checkEnemies needs to tell listed enemies from
    // forgotten ones.
    if (!c.registry) return;
    GameObject* owner = c.registry->gameObject();
    if (c.registry->stages.empty()) {
        c.report(owner, "GX_WaypointInfo has no stages: every enemy registers at stop 0 and holds the rig at the start");
        return;
    }
    // The rig stands (and waits) at stops 0 ... len - 3; reaching stop len - 2 wins at once.
    const int winStop = c.len - 2;
    // A stage's index is its stop number. In a chain of 5 waypoints the rig waits at stops 0 to 2
    // and wins on reaching stop 3, so an enemy in stage 3 or 4 is reported.
    for (std::size_t s = 0; s < c.registry->stages.size(); ++s) {
        const WaypointInfo& stage = c.registry->stages[s];
        const int stop = static_cast<int>(s);
        // Null for a stage past the end of the chain; those are covered by the count at the end.
        Transform* expected = c.waypoints && stop < c.len ? c.waypoints->getChild(stop) : nullptr;
        if (stage.point && expected && stage.point.get() != expected)
            c.report(owner, format("stage {} names waypoint \"{}\", but stop {} is \"{}\": stages count stops by their "
                                   "place in the list",
                                   s, stage.point->gameObject()->name, s, expected->gameObject()->name));
        if (!stage.enemies) continue;
        for (const auto& ref : *stage.enemies) {
            const Enemy* e = ref.get();
            if (!e) continue;
            // emplace leaves an existing entry alone, so it->second is still the earlier stop when
            // the message is built. An enemy listed in stages 1 and 2 is reported with both and
            // then kept at 2.
            if (auto [it, fresh] = c.stopOf.emplace(e, stop); !fresh) {
                c.report(e->gameObject(), format("is listed at stop {} and again at stop {}", it->second, stop));
                it->second = stop; // the registry numbers it by its last stage
            }
            // Hostages are recorded in stopOf above, so double listings are still found, but they
            // may stand at any stop without a report.
            if (e->isHostage) continue;
            // Without a chain winStop would be -2 and every enemy would seem out of reach, hence
            // the test of len.
            if (c.len > 0 && stop > winStop)
                c.report(e->gameObject(), format("is registered at stop {}, which the rig never reaches (the chain "
                                                 "has {} waypoints; the rig wins at stop {})",
                                                 stop, c.len, winStop));
            else if (c.len > 0 && stop == winStop)
                c.report(e->gameObject(), format("is registered at stop {}, where the rig wins on arrival and "
                                                 "never waits",
                                                 stop));
        }
    }
    // Counts the stages themselves, so a surplus one is reported even if its enemy list is empty:
    // 6 stages for 5 waypoints is one too many.
    if (c.len > 0 && static_cast<int>(c.registry->stages.size()) > c.len)
        c.report(owner, format("{} stages for {} waypoints: the stages past the chain are never reached",
                               c.registry->stages.size(), c.len));
}

// The enemies under _enemyParent: the rig counts and turns to these, child by child.
void checkEnemies(LevelCheck& c) {
    Transform* parent = c.info->_enemyParent.get();
    if (!parent) {
        c.report(c.info->gameObject(), "GX_LevelInfo._enemyParent is not set: the rig finds no enemies");
        return;
    }
    // Only direct children are taken, and those without an Enemy are reported and left out of the
    // list that checkSpawns and checkGround use.
    for (Transform* child : parent->children()) {
        Enemy* e = child->gameObject()->getComponent<Enemy>();
        if (!e) {
            c.report(child->gameObject(), "is under _enemyParent but has no Enemy component");
            continue;
        }
        c.enemies.push_back(e);
        // The body's index must be below the child count: with the body as child 1, an enemy needs
        // at least two children.
        if (child->childCount() <= partIndex(Part::Body))
            c.report(child->gameObject(), "has no body part (child 1): the rig cannot turn to it");
        // Hostages and inactive enemies may be missing from the stages, and without a registry
        // there is no list to be missing from.
        if (!c.registry || e->isHostage || !child->gameObject()->activeSelf()) continue;
        // An enemy no stage lists keeps stop 0 and registers there: the rig waits at the start,
        // where the registry expects nobody.
        if (!c.stopOf.count(e))
            c.report(child->gameObject(), "is in no stage's enemy list: it registers at stop 0 and holds the rig "
                                          "at the start, a stop with no enemies of its own");
    }
    // The reverse test: enemies that a stage lists but that do not belong to the parent the rig
    // counts from.
    for (const auto& [e, stop] : c.stopOf)
        if (!e->transform()->isChildOf(*parent) && !e->isHostage)
            c.report(e->gameObject(), format("is held at stop {} but is not under _enemyParent: the rig waits for "
                                             "it but never counts or turns to it",
                                             stop));
}

// Spawn points: two characters that start inside each other fly apart as the level starts.
void checkSpawns(LevelCheck& c) {
    // Starting b after a compares each pair once and never an enemy with itself; the later one of
    // the pair carries the report.
    for (std::size_t a = 0; a < c.enemies.size(); ++a)
        for (std::size_t b = a + 1; b < c.enemies.size(); ++b) {
            const Vec3 pa = c.enemies[a]->transform()->position(), pb = c.enemies[b]->transform()->position();
            // Height is left out: enemies 0.6 m apart in both x and z are 0.85 m apart here even
            // if one stands a floor higher. A distance of exactly kMinSpawnSpacing passes.
            const float d = std::hypot(pa.x - pb.x, pa.z - pb.z);
            if (d < LevelChecker::kMinSpawnSpacing)
                c.report(c.enemies[b]->gameObject(),
                         format("spawns {} m from \"{}\" (closer than {} m: they overlap)", number(d),
                                objectPath(c.enemies[a]->gameObject()), LevelChecker::kMinSpawnSpacing));
        }
}

// The playable ground: the boxes of objects that carry GX_Ground. What stands off them falls.
void checkGround(LevelCheck& c) {
    std::vector<GX_Ground*> grounds;
    collect(c.roots, grounds);
    std::vector<const BoxCollider*> boxes;
    // Ground without a BoxCollider has no area to test against and does not count.
    for (GX_Ground* g : grounds)
        if (const auto* box = g->gameObject()->getComponent<BoxCollider>()) boxes.push_back(box);
    // Stops after one report, since without a box every waypoint, enemy and body would be reported
    // as off the ground.
    if (boxes.empty()) {
        c.report(nullptr, "no playable ground: no object carries GX_Ground with a BoxCollider");
        return;
    }
    auto onGround = [&](const Vec3& p) {
        for (const BoxCollider* box : boxes) {
            // The point is moved into the box's own space, so a turned or scaled ground is judged
            // by its unscaled size. With size.x 10, local x from -5 to 5 is inside, edges
            // included. Height is not compared, so a point far above the box still counts as on
            // it.
            const Vec3 local = box->transform()->inverseTransformPoint(p) - box->center;
            if (std::abs(local.x) <= box->size.x * 0.5f && std::abs(local.z) <= box->size.z * 0.5f) return true;
        }
        return false;
    };
    // Tests only the object's position, not its extent, so something may hang over the edge
    // without a report.
    auto check = [&](const GameObject* go, const char* what) {
        const Vec3 p = go->transform()->position();
        if (!onGround(p))
            c.report(go, format("{} at ({}, {}, {}) is outside the playable ground", what, number(p.x), number(p.y), number(p.z)));
    };
    if (c.waypoints)
        for (Transform* w : c.waypoints->children()) check(w->gameObject(), "the waypoint");
    for (const Enemy* e : c.enemies) check(e->gameObject(), "the enemy");
    // Loose bodies (props, barrels) other than the characters' own parts.
    std::vector<RigidBody*> bodies;
    collect(c.roots, bodies);
    // Kinematic bodies are skipped because gravity does not move them, and bodies under an Enemy
    // because the enemy itself has been checked.
    for (const RigidBody* b : bodies)
        if (!b->isKinematic && !b->gameObject()->getComponentInParent<Enemy>()) check(b->gameObject(), "the body");
}

} // namespace

// Adds to out without clearing it. Without a GX_LevelInfo the run ends after that one report,
// since the other checks read their data through it.
void LevelChecker::checkLevel(const std::vector<GameObject*>& roots, const std::string& file,
                              std::vector<LevelProblem>& out) {
    LevelCheck c{file, out, roots};
    if (!findLevel(c)) return;
    checkWaypoints(c);
    checkStages(c);
    checkEnemies(c);
    checkSpawns(c);
    checkGround(c);
}

namespace {
std::vector<LevelProblem> fromLoader(const std::string& file, const std::vector<LoadContext::Problem>& problems) {
    std::vector<LevelProblem> out;
    for (const auto& p : problems) {
        std::string message = p.message;
        // The loader's messages open with the file; the report puts the object first.
        const std::string prefix = file + ": ";
        // Removes the prefix only where the message starts with it, so "a.json: bad field" becomes
        // "bad field" and other messages stay whole. Otherwise describe would print the file
        // twice.
        if (message.compare(0, prefix.size(), prefix) == 0) message.erase(0, prefix.size());
        out.push_back({file, p.object, message});
    }
    return out;
}
} // namespace

// Two lists are filled during the inspection and joined afterwards, so the loader's problems come
// first: a reference it could not resolve often explains a game problem further down. If the
// inspector never calls the function, only the loader's problems are returned.
std::vector<LevelProblem> LevelChecker::checkFile(const std::filesystem::path& file) {
    std::vector<LoadContext::Problem> loader;
    std::vector<LevelProblem> game;
    const std::string name = file.string();
    SceneInspector::inspectFile(
        file, [&](const std::vector<GameObject*>& roots) { checkLevel(roots, name, game); }, loader);
    std::vector<LevelProblem> out = fromLoader(name, loader);
    out.insert(out.end(), game.begin(), game.end());
    return out;
}

std::vector<LevelProblem> LevelChecker::checkText(std::string_view text, std::string_view name) {
    std::vector<LoadContext::Problem> loader;
    std::vector<LevelProblem> game;
    // checkLevel and fromLoader take a std::string, so the view is copied once and shared by both.
    const std::string file(name);
    SceneInspector::inspectText(
        text, name, [&](const std::vector<GameObject*>& roots) { checkLevel(roots, file, game); }, loader);
    std::vector<LevelProblem> out = fromLoader(file, loader);
    out.insert(out.end(), game.begin(), game.end());
    return out;
}

// Leaves out the object part when it is empty, so a problem of the whole file does not show two
// colons in a row.
std::string LevelChecker::describe(const LevelProblem& p) {
    if (p.object.empty()) return p.file + ": " + p.message;
    return p.file + ": " + p.object + ": " + p.message;
}

} // namespace rr
