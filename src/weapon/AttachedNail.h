#pragma once
// A nail: what a projectile leaves where it strikes a wall. For a moment after it is planted it
// collects the loose bodies its trigger overlaps (enemy parts pressed to the wall, loose props);
// 0.6 s later, or as soon as it touches a wall, it welds itself to each of them with fixed
// joints. Touching a wall it also welds itself to the wall, cracks it, splashes blood for every
// enemy part it holds and goes when the wall breaks. An enemy held by its body or root this way
// is nailed to the wall.

#include "platform/core/Component.h"
#include "platform/physics/Joints.h"
#include "platform/sequence/Sequence.h"

#include <vector>

namespace rr {

class Enemy;
class GX_Wall;
class MeshRenderer;
class RigidBody;
struct RaycastHit;

class AttachedNail : public Component {
public:
    // --- Level data (scene-file fields) ---
    Ref<GameObject> raycastObject;  // origin of the wall rays: a child at the tip, forward into the wall
    Ref<GameObject> explosionSign;  // marker switched off after the special power blast
    Ref<MeshRenderer> nailRenderer; // the visible nail, tinted with the rope colour

    // --- Runtime state ---
    std::vector<Ref<RigidBody>> nailedObjects; // bodies overlapped now that may be welded
    Ref<RigidBody> rb;              // the nail's body: rotation frozen, loose once it attaches
    bool attached = false;          // an attach pass has run
    bool attachedToWall = false;    // the nail touched a wall
    Ref<Enemy> enemy;               // the enemy of the last jointed part touched; recorded only
    std::vector<Ref<Enemy>> attachedEnemies; // enemies counted by an attach pass, each once
    // Joints a kept nail carries switched off until a pass welds with them (KeepRoom), then
    // those added in play; in the order they were put to use.
    std::vector<Ref<FixedJoint>> welds;

    // Seconds after planting at which the nail welds what it holds if no wall came first.
    static constexpr float kAttachDelay = 0.6f;
    // Length of the rays toward the wall.
    static constexpr float kWallRayLength = 5.0f;
    // Room a kept nail is given ahead: the bodies its trigger may hold at once (a few enemies'
    // parts pressed to the wall; the most seen over the bot's play of every level, seeds 1-3,
    // was 25, on level 29), the bodies it may weld in its passes (the most seen was 14), and
    // its welds to the wall (one per wall contact that forces a pass; 1 is the rule). Past
    // these it grows its lists and adds joints in play, as a nail made at the hit does.
    static constexpr int kKeptHeld = 32;
    static constexpr int kKeptWeldedBodies = 24;
    static constexpr int kKeptWelds = 2;

    // Called on a nail made ahead while switched off: adds its joints, switched off, and gives
    // its lists their room, so that planting and welding it allocate nothing.
    void KeepRoom();

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void Attach(bool attachAnyway);
    Sequence AttachAfterDelay();
    Sequence MassiveExplosionAfterSomeTime();
    void SpecialPowerDamage();
    // The ray from the nail's tip along its forward axis; whether it met a wall, and which.
    bool castAtWall(RaycastHit& hit, GX_Wall*& wall) const;
    // A fixed joint to `body`: a kept one switched on, else one added now.
    FixedJoint* weldTo(RigidBody* body);
    // Whether one of the welds made so far joins `body`.
    bool weldedTo(const RigidBody* body, std::size_t madeBefore) const;
    std::size_t weldsInUse_ = 0; // welds[0, weldsInUse_) are switched on
    std::vector<Collider*> nearby_; // the blast's colliders, listed in kept storage
    // A wall contact asks for a forced pass; it runs before the next physics step, once every
    // contact of the step that found the wall has come in.
    bool forcedAttachPending_ = false;
};

} // namespace rr
