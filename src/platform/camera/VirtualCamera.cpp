/*
 * Computes a pose for each enabled virtual camera and moves the real camera to the winning one.
 * Cameras and brains join the rig's lists when enabled and leave them when disabled. Each frame
 * the rig updates all virtual cameras before the brains, so a brain blends towards poses from the
 * same frame. A change of winner restarts the blend from wherever the real camera stands.
 */
#include "platform/camera/VirtualCamera.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Time.h"

#include <cmath>

namespace rr {

namespace {
// Fraction of the remaining gap closed this step for a damping time.
float dampFactor(float damping, float dt) {
    if (damping <= 0) return 1;
    // The exponential makes the result independent of frame rate: two half steps close the same
    // gap as one full step. With damping 0.5 and dt 1/60 it closes about 14%.
    return 1 - std::exp(-dt * 4.6f / damping); // ~99% after `damping` seconds
}
} // namespace

CameraNoise* VirtualCamera::noise() const { return gameObject()->getComponent<CameraNoise>(); }

// Position is settled first because the aim direction is measured from the new position. Without a
// follow or lookAt target, that part of the transform stays as it is.
void VirtualCamera::updateShot(float dt) {
    Transform* t = transform();
    if (Transform* target = follow.get()) {
        Vec3 offset = followOffset;
        if (binding == FollowBinding::LockToTarget) {
            offset = target->rotation() * followOffset;
        } else if (binding == FollowBinding::LockToTargetWithWorldUp) {
            Vec3 fwd = target->forward();
            // Removing the vertical part leaves the heading. A target facing straight up or down
            // has none, so world +Z stands in.
            fwd.y = 0;
            offset = math::lookRotation(glm::length(fwd) > 1e-5f ? fwd : Vec3(0, 0, 1)) * followOffset;
        }
        const Vec3 want = target->position() + offset;
        // The first shot after enabling or snapping goes all the way, as there is no earlier pose
        // to ease from.
        const float k = hasShot_ ? dampFactor(positionDamping, dt) : 1.0f;
        t->setPosition(math::lerp(t->position(), want, k));
    }
    if (Transform* aim = lookAt.get()) {
        Vec3 point = aim->transformPoint(lookAtOffset);
        if (aimBinding == FollowBinding::World) {
            point = aim->position() + lookAtOffset;
        } else if (aimBinding == FollowBinding::LockToTargetWithWorldUp) {
            Vec3 fwd = aim->forward();
            fwd.y = 0;
            point = aim->position() + math::lookRotation(glm::length(fwd) > 1e-5f ? fwd : Vec3(0, 0, 1)) * lookAtOffset;
        }
        const Vec3 dir = point - t->position();
        // A point at the camera's own position gives no direction, so the rotation is kept.
        if (glm::length(dir) > 1e-5f) {
            const Quat want = math::lookRotation(dir);
            const float k = hasShot_ ? dampFactor(aimDamping, dt) : 1.0f;
            t->setRotation(math::slerp(t->rotation(), want, k));
        }
    }
    // Shake goes into the shot pose, not the transform; otherwise the next frame's damping would
    // start from a shaken position.
    shotPosition_ = t->position();
    shotRotation_ = t->rotation();
    if (const CameraNoise* n = noise(); n && n->isActiveAndEnabled() && n->amplitudeGain != 0) {
        Vec3 dp, de;
        n->sample(Time::time(), dp, de);
        // Uses the rotation before the shake is applied to it, so drift follows the steady camera
        // axes.
        shotPosition_ += shotRotation_ * dp;
        shotRotation_ = shotRotation_ * math::euler(de);
    }
    hasShot_ = true;
}

// Clearing the flag is what makes this jump: with damping set, a dt of 0 alone would close none of
// the gap.
void VirtualCamera::snap() {
    hasShot_ = false;
    updateShot(0);
}

void VirtualCamera::onEnable() {
    CameraRig& rig = CameraRig::get();
    // A fresh stamp on every enable moves this camera ahead of others with equal priority.
    stamp_ = rig.nextStamp++;
    rig.cameras.add(this, slot_);
    hasShot_ = false;
}
void VirtualCamera::onDisable() {
    // find returns null once the runtime is gone, so disabling during shutdown skips the removal.
    if (CameraRig* rig = CameraRig::find()) rig->cameras.remove(slot_);
}

void CameraNoise::sample(float t, Vec3& dp, Vec3& de) const {
    // Sums of incommensurate sines: smooth, never repeating visibly, and deterministic.
    auto wave = [&](float f1, float f2, float phase) {
        const float x = t * frequencyGain;
        // The weights add up to 1, so the result stays within -1 and 1 and the amplitudes are true
        // limits.
        return 0.6f * std::sin(x * f1 + phase) + 0.4f * std::sin(x * f2 + phase * 1.7f);
    };
    const float a = amplitudeGain;
    de = Vec3(wave(13.1f, 27.3f, 0.3f), wave(11.7f, 23.9f, 1.9f), wave(9.3f, 19.1f, 4.1f) * 0.5f) * (a * rotationAmplitude);
    // No drift along the view axis, so the shake never moves the camera nearer or farther.
    dp = Vec3(wave(7.9f, 17.3f, 2.7f), wave(8.7f, 15.1f, 5.3f), 0) * (a * positionAmplitude);
}

void CameraBrain::updateCamera(float scaledDt, float unscaledDt) {
    const float dt = ignoreTimeScale ? unscaledDt : scaledDt;
    Camera* cam = gameObject()->getComponent<Camera>();
    Transform* t = transform();
    VirtualCamera* best = CameraRig::get().highestPriority();
    VirtualCamera* previous = live_.get();
    if (best != previous) {
        // Blend from wherever the camera is now, so a change mid-blend stays smooth.
        fromPosition_ = t->position();
        fromRotation_ = t->rotation();
        fromFov_ = cam ? cam->fieldOfView : 60.0f;
        const bool firstShot = !previous;
        // The first camera to go live is cut to, since there is no previous shot to blend from.
        blendDuration_ = firstShot ? 0.0f : blendTime;
        blendElapsed_ = 0;
        // Stored before the event is raised, so listeners that ask for liveCamera already get the
        // new one.
        live_ = best;
        cameraActivated.invoke(best, previous);
    }
    if (!best) return;
    // Clamping keeps the weight from passing 1 and lets isBlending turn false at the end.
    blendElapsed_ = std::min(blendElapsed_ + dt, blendDuration_);
    float w = blendDuration_ > 0 ? blendElapsed_ / blendDuration_ : 1.0f;
    // Flat at both ends: a quarter of the way through the time, the camera has covered about 16%
    // of the blend.
    w = w * w * (3 - 2 * w); // ease in and out
    t->setPositionAndRotation(math::lerp(fromPosition_, best->shotPosition(), w),
                              math::slerp(fromRotation_, best->shotRotation(), w));
    if (cam) cam->fieldOfView = math::lerp(fromFov_, best->fieldOfView, w);
}

void CameraBrain::onEnable() { CameraRig::get().brains.add(this, slot_); }
void CameraBrain::onDisable() {
    if (CameraRig* rig = CameraRig::find()) rig->brains.remove(slot_);
}

// Returns nullptr when no virtual camera is enabled; the brain then leaves the real camera where
// it is.
VirtualCamera* CameraRig::highestPriority() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : cameras.items())
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationStamp() > best->activationStamp()))
            best = v;
    return best;
}

void CameraRig::lateFrame(float dt) {
    for (VirtualCamera* v : cameras.items()) v->updateShot(dt);
    for (CameraBrain* b : brains.items()) b->updateCamera(dt, Time::unscaledDeltaTime());
}

// The numbers repeat the enumerators' implicit values, so reordering FollowBinding means changing
// them here too.
RR_REGISTER_ENUM(FollowBinding, {{"World", 0}, {"LockToTarget", 1}, {"LockToTargetWithWorldUp", 2}});

RR_REGISTER_COMPONENT(VirtualCamera, t) {
    t.field("priority", &VirtualCamera::priority);
    t.field("follow", &VirtualCamera::follow);
    t.field("lookAt", &VirtualCamera::lookAt);
    t.field("lookAtOffset", &VirtualCamera::lookAtOffset);
    t.field("followOffset", &VirtualCamera::followOffset);
    t.field("binding", &VirtualCamera::binding);
    t.field("aimBinding", &VirtualCamera::aimBinding);
    t.field("positionDamping", &VirtualCamera::positionDamping);
    t.field("aimDamping", &VirtualCamera::aimDamping);
    t.field("fieldOfView", &VirtualCamera::fieldOfView);
}

RR_REGISTER_COMPONENT(CameraNoise, t) {
    t.field("amplitudeGain", &CameraNoise::amplitudeGain);
    t.field("frequencyGain", &CameraNoise::frequencyGain);
    t.field("rotationAmplitude", &CameraNoise::rotationAmplitude);
    t.field("positionAmplitude", &CameraNoise::positionAmplitude);
}

RR_REGISTER_COMPONENT(CameraBrain, t) {
    t.field("blendTime", &CameraBrain::blendTime);
    t.field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

} // namespace rr
