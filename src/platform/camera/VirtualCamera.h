#pragma once
// The camera rig: virtual cameras describe shots (a pose that follows and looks at targets,
// a lens, a shake), and the CameraBrain on the real camera shows the live one, the enabled
// virtual camera with the highest priority, blending briefly whenever the live one changes.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"
#include "platform/render/RenderWorld.h"

namespace rr {

class Camera;
class CameraNoise;

enum class FollowBinding {
    World,                  // the offset is in world axes
    LockToTarget,           // the offset turns with the target
    LockToTargetWithWorldUp // turns with the target's heading only
};

class VirtualCamera : public Component {
public:
    int priority = 10;
    // The camera keeps followOffset from `follow` (its own transform moves) and turns to `lookAt`.
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    // The point looked at, in lookAt's own frame (ahead of a vehicle rather than at it).
    Vec3 lookAtOffset{0};
    // How lookAtOffset turns with lookAt: with all of its turn (LockToTarget), or with its heading
    // only, so the view stays level when the target pitches (LockToTargetWithWorldUp).
    FollowBinding aimBinding = FollowBinding::LockToTarget;
    Vec3 followOffset{0, 0, -10};
    FollowBinding binding = FollowBinding::LockToTargetWithWorldUp;
    // Seconds to close most of the gap to the wanted position / aim (0 snaps).
    float positionDamping = 0.0f;
    float aimDamping = 0.0f;
    float fieldOfView = 60.0f;

    // The shake component on the same object, if any.
    CameraNoise* noise() const;
    // The pose the camera shows this frame, shake included.
    Vec3 shotPosition() const { return shotPosition_; }
    Quat shotRotation() const { return shotRotation_; }
    // Moves the virtual camera to its targets (the rig calls it every frame).
    void updateShot(float dt);
    // Jumps to the wanted pose at once (no damping), for cuts.
    void snap();

    // Activation order, so the most recently enabled camera wins a priority tie.
    std::uint64_t activationStamp() const { return stamp_; }

    void onEnable() override;
    void onDisable() override;

private:
    Vec3 shotPosition_{0};
    Quat shotRotation_{1, 0, 0, 0};
    bool hasShot_ = false;
    std::uint64_t stamp_ = 0;
    int slot_ = -1;
};

// Perlin-like shake on a virtual camera; amplitudeGain 0 is still.
class CameraNoise : public Component {
public:
    float amplitudeGain = 0.0f;
    float frequencyGain = 1.0f;
    // At gain 1: degrees of wobble and units of drift.
    float rotationAmplitude = 1.0f;
    float positionAmplitude = 0.05f;

    // The offsets at scaled time `t`.
    void sample(float t, Vec3& positionOffset, Vec3& eulerOffset) const;
};

class CameraBrain : public Component {
public:
    // Seconds of the blend when the live camera changes; 0 cuts.
    float blendTime = 0.6f;
    bool ignoreTimeScale = false;
    // Raised with the new live camera (and the previous one, or nullptr).
    Event<VirtualCamera*, VirtualCamera*> cameraActivated;

    VirtualCamera* liveCamera() const { return live_.get(); }
    bool isBlending() const { return blendElapsed_ < blendDuration_; }
    // Moves the camera to the live shot; the rig calls it after lateUpdate().
    void updateCamera(float scaledDt, float unscaledDt);

    void onEnable() override;
    void onDisable() override;

private:
    Ref<VirtualCamera> live_;
    Vec3 fromPosition_{0};
    Quat fromRotation_{1, 0, 0, 0};
    float fromFov_ = 60;
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
    int slot_ = -1;
};

// Steps virtual cameras and brains after lateUpdate().
class CameraRig final : public RuntimeSystem {
public:
    static CameraRig& get() { return Runtime::get().system<CameraRig>(); }
    static CameraRig* find() { return Runtime::exists() ? &get() : nullptr; }
    // The live virtual camera by priority: highest first, most recently enabled on a tie.
    VirtualCamera* highestPriority() const;

    void lateFrame(float dt) override;
    int order() const override { return 50; }

    SlotList<VirtualCamera> cameras;
    SlotList<CameraBrain> brains;
    std::uint64_t nextStamp = 1;
};

} // namespace rr
