#pragma once
// A breakable wall across the rig's path. Once the rig leaves the wall's stop the wall halts it,
// facing the wall, until the player shoots it down. Hits below the break count plant nails
// (the projectile's hit logic does that); a nail touching the wall cracks it and splashes blood
// for every enemy part it pins (decals lent by the scene's WallDecals). The hit that reaches the
// break count swaps the wall for a broken copy whose pieces fly apart, removes the cracks, blood
// and nails, and lets the rig go on.
//
// Doors the rig passes are colliders named "door" with an animator; the rig opens them itself.
// GX_Door only carries a blood splat that nothing in the game calls.

#include "platform/audio/SpareAudioSources.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/sequence/Sequence.h"
#include "props/GX_IntractableObject.h"
#include "props/WallDecals.h"

#include <string>
#include <vector>

namespace rr {

class GunMovement;
class MeshRenderer;
struct RaycastHit;

class GX_Wall : public GX_IntractableObject {
public:
    // --- Level data (scene-file fields) ---
    // Template names of the crack decals, the blood decals and the crack sounds.
    std::vector<std::string> splashTexturesNames{"Crack_6_pre", "Crack_7_pre", "Crack_8_pre", "Crack_9_pre"};
    std::vector<std::string> bloodTexturesNames{"Blood_1_pre", "Blood_2_pre", "Blood_3_pre", "Blood_4_pre"};
    std::vector<std::string> wallCrackSoundClipNames{"Wall_Hit_sound_1"};
    int hitsToDestroy = 1;             // projectile hits that break the wall
    TemplateRef brokenWallBlueprint;   // the broken wall: one loose piece with a body per child
    // The nail the wall keeps ready for each hit below the break count. A gun that plants this
    // template (RopeGunMover.LockedRope[0]) takes a kept one; a gun planting another makes its
    // nail at the hit.
    TemplateRef nailBlueprint;
    float ForceAmount = 0;             // push given to each broken piece (force mode Force)
    float timeToWait = 2;              // kept by the scene format; nothing reads it
    // Inherited: positionIndex, the stop whose leaving the wall halts.

    // --- Runtime state ---
    std::vector<Ref<GameObject>> objectsToDestroy; // the nails planted in it, removed at the break
    bool active = true;                // the wall stands
    Ref<GunMovement> movement;         // the active rig, cached while it stays active
    bool cameraFocused = false;        // the wall has halted the rig
    bool doReturn = true;              // cleared at the break; nothing else reads it
    float tn = 0;                      // cleared at the break; nothing else reads it
    int hitsTaken = 0;                 // projectile hits so far
    int cracksCreated = 0;             // nails planted by projectile hits (counted by the hit logic)
    Ref<GameObject> brokenWall;        // the broken copy while its pieces fly
    // Made as the wall starts under a switched-off holder, and shown at the hit or the break:
    // made then, a nail cost its frame a template instance (about 850 allocations) and the broken
    // copy 1,300-1,900. While the holder is off they are out of play: no hook has run on them
    // and nothing of theirs is in the physics world.
    Ref<GameObject> keptHolder;
    Ref<GameObject> keptBrokenWall;
    std::vector<Ref<GameObject>> keptNails; // hitsToDestroy - 1 of them, taken last first

    // Raised with the wall as it breaks, before anything of the break is done. The tutorial
    // listens: a wall broken during a tutorial step force-stops that step. Handlers bound to a
    // component (Event::add) drop out when their component is destroyed, so a scene's listener
    // never outlives its scene.
    static inline Event<GX_Wall*> OnWallBreak;

    // Seconds the rig turns toward the wall when it is halted.
    static constexpr float kLookSeconds = 2.0f;
    // Seconds the broken copy's pieces fly (and fade) before they are removed.
    static constexpr float kBrokenSeconds = 1.5f;

    void start() override;
    void update() override;

    void OnTrigger(AttachedNail*) override {}
    void HitObject(Rope* nail) override;
    // Plants a nail of `blueprint` at `position`: a kept one when the wall keeps nails of that
    // template and has one left, else one made now. The nail is switched on where it stands, as
    // a new one would be. Returns it (nullptr if the template cannot be made).
    GameObject* PlantNail(const TemplateRef& blueprint, const Vec3& position, const Quat& rotation);
    // Two crack decals where the ray met the wall, and a crack sound.
    void CreateCrack(const RaycastHit& hit);
    // Three or four pairs of blood decals where the ray met the wall.
    void CreateBlood(const RaycastHit& hit);

private:
    GunMovement* activeRig();
    void Break();
    // Makes the broken copy and the nails ahead, under the switched-off holder.
    void keepCopies();
    // A kept copy placed at `position` and switched on. Its pose is set as the root's own, as
    // instantiate() sets it: set through the holder it came out a few ulps off (the rotation
    // normalized twice), and that was enough to change how the pieces and ragdolls flew.
    static GameObject* showKept(GameObject* copy, const Vec3& position, const Quat& rotation);
    // Makes sure the scene's decal store holds this wall's crack and blood templates.
    void stockDecals();
    // Two decals of the template, at the hit point offset by -0.05 and +0.05 on every axis,
    // turned onto the hit normal, scaled on X and Y by one factor in [minScale, maxScale] and
    // spun about the normal.
    void placeDecalPair(const std::string& templateName, const RaycastHit& hit, float minScale, float maxScale);
    Sequence FadeBrokenPieces(Ref<GameObject> broken);
    SpareAudioSources crackSounds_; // the crack sounds' sources, kept for the next
    Ref<WallDecals> decals_;        // the scene's kept decals; this wall's go back at the break
    std::vector<MeshRenderer*> renderersKept_; // the broken copy's renderers, listed as it fades
    std::vector<Collider*> collidersKept_;     // the wall's own colliders, listed at the break
    Sequence keptFade_; // the kept copy's fade, made with it (its frame), started at the break
};

class GX_Door : public Component {
public:
    // --- Level data (scene-file fields) ---
    std::vector<std::string> bloodTexturesNames{"Blood_1_pre", "Blood_2_pre", "Blood_3_pre", "Blood_4_pre"};

    // Three to six blood decals at the hit, each logged; no game logic calls it.
    void CreateBlood(const RaycastHit& hit);
};

} // namespace rr
