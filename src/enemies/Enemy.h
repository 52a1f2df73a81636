#pragma once
// An enemy character's top object: hit points per body region, the hits the rope projectile
// reports (lost limbs, hand clutches, head shots, deaths), registration at its stop, showing and
// hiding with its stage, the two voice lines, and the ways the character ends (death, launch,
// balloons, weapons, falls).

#include "enemies/EnemyTypes.h"
#include "level/EnemyData.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/scenefile/Assets.h"
#include "platform/scenefile/DataAsset.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/sequence/Sequence.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rr {

class APRController;
class ChangeFace;
class ConfigurableJoint;
class EmoteController;
class GunMovement;
class MeshRenderer;
class RigidBody;

class Enemy : public Component {
public:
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

    Asset<EnemyData> _enemyData;
    int Id = 0;                 // stop * 1000 + place + 1 (the stage registry)
    int PositionIndex = 0;      // the stop whose stage lists this enemy
    int BodyHp = 0, HandRHp = 0, HandLHp = 0, HeadHp = 0, FootRHp = 0, FootLHp = 0;
    // Joints of the limb chains, upper, lower, end (filled from the part table when not authored).
    std::array<Ref<ConfigurableJoint>, 3> handR, handL, footR, footL;
    std::array<bool, 2> footHit{false, false}; // right, left leg hit at least once
    std::vector<Ref<RigidBody>> rb;            // the part table, 15 bodies
    Ref<Transform> Head;                       // part 2
    Ref<Transform> root;                       // part 0
    std::vector<Ref<MeshRenderer>> balloonMeshes;
    Ref<APRController> apr;
    Ref<ChangeFace> changeFace;
    Ref<EmoteController> emoteController;
    Ref<GunMovement> movement;
    float movementSearchIn = 0; // a scene with no rig is searched once a second, not every frame
    std::uint16_t index = 0;    // parts lost by the last limb loss
    std::uint16_t rbIndex = 0;  // part-table index of the first lost part
    bool hitRootKills = true;   // a root hit also launches the character
    float jointForce = 1;
    bool dead = false;
    bool isHostage = false;
    bool isNailedToWall = false;
    bool Skeleton = false;      // hit effects use the skeleton-hit particle
    bool playerDirectSoundPlayed = false;
    bool playerMoveOnSoundPlayed = false;
    bool _barrelImpact = false;
    LayerMask FallLayer;        // the fall probe's layers
    TemplateRef FallingCube;    // spawned when a fall is detected
    Ref<GameObject> fallCube;
    bool falling = false;
    int fallTest = 0;           // consecutive probe hits on the world ground

    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;

    // --- Hits (from the rope projectile) ---
    void HandHit(Transform* hitPoint, const std::string& tag, const std::string& name, Color prtColor);
    void FootHit(Transform* hitPoint, const std::string& tag, const std::string& name, Color prtColor);
    void Hit(Transform* hitPoint, ConfigurableJoint* conf, Color prtColor);
    void HeadShot(Transform* hitPoint, ConfigurableJoint* conf, Color prtColor);
    void HitRoot();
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
    void ExplodeAllPartBaloons(const std::vector<Ref<GameObject>>& parent);
    void InitFollow();
    void IsGrounded();
    // Reports a character that left the level (the kill volume deactivates it at once, which
    // stops its own death sequence): counted as killed and taken off its stop.
    void ReportFallenOut();

    // Yell hooks (no sound; the boss one is called by pursuit).
    void Yell() {}
    void BossYell() {}

private:
    // Limb loss shared by arm and leg hits; returns the lost joints' objects.
    std::vector<Ref<GameObject>> loseLimb(std::array<Ref<ConfigurableJoint>, 3>& chain, int offset);
    void showEmote(Emote e);
    void showGesture(FaceGesture g);
    void vibrateLight();
    void hitParticle(Transform* hitPoint, Color c);
    void fillChainsFromParts();
    Sequence Register();
    Sequence SetUp();
    Sequence DestroyAudioSource(Ref<Component> source, float after);
    void setKinematicRange(int st, int en, bool toggle);
    bool reported_ = false; // the death was reported to the game manager
};

} // namespace rr
