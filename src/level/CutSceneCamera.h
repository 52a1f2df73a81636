#pragma once
// What both cut scenes do with the gameplay virtual camera: remember where it was pointed, point
// it at a viewpoint of the scene, drift its follow offset between stored offsets, and give it
// back. Our virtual camera keeps its follow offset itself (there is no separate offset
// component), and its look-ahead is put aside during a scene so that it looks at the viewpoint.

#include "platform/camera/VirtualCamera.h"
#include "platform/core/Math.h"

#include <vector>

namespace rr {

class Component;

struct CutSceneCamera {
    Ref<VirtualCamera> camera;     // the first virtual camera of the scene
    Ref<Transform> defaultTransform; // its follow target before the scene
    Vec3 defaultOffset{0};           // its follow offset before the scene
    Vec3 defaultLookAhead{0};        // its look-at offset before the scene

    // The first virtual camera of the scene (warns when there is none).
    void find(const GameObject* owner);
    // Remembers the camera's target and offsets.
    void remember();
    // Follows and looks at `view`, with no look-ahead.
    void pointAt(Transform* view);
    // Back to the remembered target and offsets.
    void restore();
    void setOffset(const Vec3& offset);
    // Tweens the follow offset to `to` over `seconds` (ease Linear) under tween id `id`.
    void driftOffset(Object* owner, const Vec3& to, float seconds, int id, bool endlessYoyo);

    // offsets[index], or the last one, or zero: level data may hold fewer shots than used.
    static Vec3 at(const std::vector<Vec3>& offsets, int index);
};

} // namespace rr
