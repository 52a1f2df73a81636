#pragma once
// An enemy character's top object: hit points per body region, the hits the rope projectile
// reports (lost limbs, hand clutches, head shots, deaths), registration at its stop, showing and
// hiding with its stage, the two voice lines, and the ways the character ends (death, launch,
// balloons, weapons, falls).

#include "enemies/BodyPart.h"
#include "enemies/EnemyTypes.h"
#include "level/EnemyData.h"
#include "platform/audio/SpareAudioSources.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/scenefile/Assets.h"
#include "platform/scenefile/DataAsset.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/sequence/Sequence.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rr {

class APRController;
class ChangeFace;
class ConfigurableJoint;
class EmoteController;
class EnemyBaloonPart;
class GunMovement;
class MeshRenderer;
class RigidBody;

class Enemy : public Component {
public:
    using Chain = std::array<Ref<ConfigurableJoint>, kChainLength>;

    static inline const std::string HandR = "HandR";
    static inline const std::string APR_LowerRightArm = "APR_LowerRightArm";
    static inline const std::string APR_RightHand = "APR_RightHand";
    static inline const std::string APR_LowerLeftArm = "APR_LowerLeftArm";
    static inline const std::string APR_LeftHand = "APR_LeftHand";
    static inline const std::string FootR = "FootR";
    static inline const std::string APR_LowerRightLeg = "APR_LowerRightLeg";
    static inline const std::string APR_RightFoot = "APR_RightFoot";
    static inline const std::string APR_LowerLeftLeg = "APR_LowerLeftLeg";
    static inline const std::string APR_LeftFoot = "APR_LeftFoot";
    static inline const std::string WORDGROUND = "WorldGround";
    // Sounds one character plays at once at most, on sources made as it wakes: a voice line and
    // two hit sounds overlap in the busiest levels; a fifth takes the source of the one that
    // ends first.
    static constexpr int kVoices = 4;

    // --- Level data (scene-file fields) ---
    Asset<EnemyData> _enemyData;               // the kind: hit points, kill points, voice lines
    // Joints of the limb chains, upper, lower, end; entries left out are taken from the part
    // table at set-up. A destroyed joint reads as missing.
    Chain handR, handL, footR, footL;
    std::vector<Ref<MeshRenderer>> balloonMeshes; // shown and hidden with the character
    bool hitRootKills = true;   // a root hit also launches the character
    bool isHostage = false;     // not counted at its stop; a rope hit marks it dead
    bool Skeleton = false;      // hit effects use the skeleton-hit particle
    LayerMask FallLayer;        // the fall probe's layers
    TemplateRef FallingCube;    // spawned when a fall is detected

    // --- Runtime state ---
    int Id = 0;                 // stop * 1000 + place + 1 (the stage registry)
    int PositionIndex = 0;      // the stop whose stage lists this enemy
    int BodyHp = 0, HandRHp = 0, HandLHp = 0, HeadHp = 0, FootRHp = 0, FootLHp = 0;
    std::array<bool, 2> footHit{false, false}; // right, left leg hit at least once
    std::vector<Ref<RigidBody>> rb;            // the part table, by Part (from APRController)
    Ref<Transform> Head;                       // Part::Head
    Ref<Transform> root;                       // Part::Root
    Ref<APRController> apr;
    Ref<ChangeFace> changeFace;
    Ref<EmoteController> emoteController;
    Ref<GunMovement> movement;
    float movementSearchIn = 0; // a scene with no rig is searched once a second, not every frame
    std::uint16_t index = 0;    // parts lost by the last limb loss (its chain offset while it runs)
    std::uint16_t rbIndex = 0;  // part-table index of the first lost part
    // Mass of the next rope joint attached to this character (each raises it by 2.5); nothing in
    // the game attaches such ropes, so it is kept but never read.
    float jointForce = 1;
    bool dead = false;
    bool isNailedToWall = false; // set when a nail pins the body or root; not read by the enemy
    bool playerDirectSoundPlayed = false;
    bool playerMoveOnSoundPlayed = false;
    bool _barrelImpact = false;  // a massive impact was handled
    Ref<GameObject> fallCube;    // the spawned FallingCube
    bool falling = false;
    int fallTest = 0;           // consecutive probe hits on the world ground

    Enemy();
    ~Enemy() override;
    void awake() override;
    void start() override;
    void update() override;

    // --- Hits (from the rope projectile) ---
    void HandHit(Transform* hitPoint, const std::string& tag, const std::string& name, Color prtColor);
    void FootHit(Transform* hitPoint, const std::string& tag, const std::string& name, Color prtColor);
    void Hit(Transform* hitPoint, ConfigurableJoint* conf, Color prtColor);
    void HeadShot(Transform* hitPoint, ConfigurableJoint* conf, Color prtColor);
    void HitRoot();
    // Makes ahead what waking the character makes (its voices' sources, the kept lists, the
    // hand clutches): done as it wakes, or earlier by what keeps it switched off until play
    // needs it (a cut scene's ragdolls), so that switching it on allocates nothing. Once.
    void KeepRoom();
    void CheckWeapon(int strIndex, int handId);
    Sequence ToggleRigidbody(int st, int en, bool toggle, float delay);
    void SetActiveMeshes(bool value);
    static void ChangeLayerRecursively(Transform* parent, int index);
    void InitRb(const std::vector<Ref<RigidBody>>& parts);
    void ToggleApr(bool status);
    void DoTheCameraCall();
    void PlaySound(const AudioClipRef& clip);

    // --- Ends ---
    Sequence Dead();
    void FallDown();
    void MassiveImpact();
    Sequence Fly();
    Sequence RemoveChizJoints();
    void ExplodeAllPartBaloons(std::span<const Ref<GameObject>> parent);
    void InitFollow();
    void IsGrounded();
    // Reports the death to the game manager once: counted as killed and, unless a hostage,
    // taken off its stop. The death sequence ends with it; the kill volume calls it for a
    // character it switches off, whose death sequence that stops.
    void ReportFallenOut();
    // Takes the walk's speed out of a body that goes limp.
    void StopTheWalk();
    // Whether `part` is the character itself or one of its parts still joined to it: a limb
    // part whose chain has lost a joint on the way to it has come off, as has a weapon.
    bool HoldsPart(const GameObject* part) const;

    // Yell hooks (no sound; the boss one is called by pursuit).
    void Yell() {}
    void BossYell() {}

private:
    // One limb as the hits see it: its chain, its hit points and the object names of its lower
    // and end parts. Arm and leg hits, left and right, run the same steps on it.
    struct LimbSide {
        Limb limb;
        Chain& chain;
        int& hp;
        const std::string& lowerName;
        const std::string& endName;
    };
    LimbSide arm(bool right);
    LimbSide leg(bool right);
    struct LimbHit {
        bool lost = false;                       // the limb is at 0 points or below
        std::span<const Ref<GameObject>> parts;  // objects of the joints this hit destroyed
    };
    // The steps every limb hit shares: the reaction (camera, `gesture`, vibration, particle),
    // then the points, and at 0 or below the hit part and the parts after it come off.
    LimbHit limbHit(FaceGesture gesture, const LimbSide& side, Transform* hitPoint, const std::string& name, Color c);
    // After a loss: the range of lost parts, the angry emote, and the parts frozen 6 s later.
    void reactToLoss();
    // Limb loss shared by arm and leg hits; returns the lost joints' objects (held in
    // lostKept_ until the next loss).
    std::span<const Ref<GameObject>> loseLimb(Chain& chain, int offset);
    void showEmote(Emote e);
    void showGesture(FaceGesture g);
    void vibrateLight();
    void hitParticle(Transform* hitPoint, Color c);
    void fillChainsFromParts();
    // Gives the kept lists below the room the character's balloons and bodies need, and makes
    // the hand clutches.
    void reserveKeptLists();
    Sequence Register();
    Sequence SetUp();
    void setKinematicRange(int st, int en, bool toggle);
    bool reported_ = false; // the death was reported to the game manager
    bool roomKept_ = false; // KeepRoom() has run
    SpareAudioSources voices_; // the voice lines' and hit sounds' sources, kVoices made at wake
    // Kept lists of ExplodeAllPartBaloons, the limb hits and the flight, given their room at
    // wake (as the level loads) so that a hit or a death allocates nothing.
    std::vector<EnemyBaloonPart*> balloonsKept_, allBalloonsKept_;
    std::vector<Ref<GameObject>> legsKept_, lostKept_;
    std::vector<RigidBody*> bodiesKept_;
    // The right and left hand clutches of the first root hits, made at wake and added then: a
    // character can be hit at the root again while the first clutches still hold (the bot's
    // runs of every level do it twice at most); a hit past these makes its clutches as it comes.
    static constexpr std::size_t kRootHitsKept = 2;
    std::array<std::array<std::unique_ptr<ConfigurableJoint>, kRootHitsKept>, 2> clutchesKept_; // [right, left]
};

} // namespace rr
