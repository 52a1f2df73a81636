/*
 * Borrows the gameplay virtual camera for a cut scene and gives it back. find must run first,
 * since the methods that touch the camera do nothing until it has found one. remember must run
 * before pointAt, which overwrites the targets and the look-at offset that restore puts back.
 */
#include "level/CutSceneCamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/tween/Tween.h"

namespace rr {

void CutSceneCamera::find(const GameObject* owner) {
    camera = findObjectOfType<VirtualCamera>();
    if (!camera) log::warningOn(owner, "the cut scene finds no virtual camera; it plays without camera moves");
}

void CutSceneCamera::remember() {
    VirtualCamera* cam = camera.get();
    if (!cam) return;
    // restore sets both follow and lookAt from this one target.
    defaultTransform = cam->follow;
    defaultOffset = cam->followOffset;
    defaultLookAhead = cam->lookAtOffset;
}

void CutSceneCamera::pointAt(Transform* view) {
    VirtualCamera* cam = camera.get();
    if (!cam || !view) return;
    cam->follow = view;
    cam->lookAt = view;
    cam->lookAtOffset = Vec3(0);
}

void CutSceneCamera::restore() {
    VirtualCamera* cam = camera.get();
    if (!cam) return;
    cam->follow = defaultTransform;
    cam->lookAt = defaultTransform;
    cam->followOffset = defaultOffset;
    cam->lookAtOffset = defaultLookAhead;
}

void CutSceneCamera::setOffset(const Vec3& offset) {
    if (VirtualCamera* cam = camera.get()) cam->followOffset = offset;
}

void CutSceneCamera::driftOffset(Object* owner, const Vec3& to, float seconds, int id, bool endlessYoyo) {
    VirtualCamera* cam = camera.get();
    if (!cam) return;
    // The tween callbacks hold a Ref and test it, so a step that runs after the camera is gone
    // reads zero and writes nothing.
    Ref<VirtualCamera> ref(cam);
    TweenHandle h = tween::to(
        owner, [ref] { return ref ? ref->followOffset : Vec3(0); },
        [ref](Vec3 v) {
            if (ref) ref->followOffset = v;
        },
        to, seconds);
    h.setEase(Ease::Linear).setId(id);
    // Such a drift has no end of its own; the caller must kill it by its id.
    if (endlessYoyo) h.setLoops(-1, LoopType::Yoyo);
}

Vec3 CutSceneCamera::at(const std::vector<Vec3>& offsets, int index) {
    if (offsets.empty()) return Vec3(0);
    // With three offsets, index 5 gives offsets[2] and index -1 gives offsets[0].
    if (index < 0) index = 0;
    if (index >= static_cast<int>(offsets.size())) index = static_cast<int>(offsets.size()) - 1;
    return offsets[static_cast<std::size_t>(index)];
}

} // namespace rr
