/*
 * Swaps the material of a character's face to show a gesture. Each change goes through
 * ChangeGesture, which skips the gesture already current and otherwise draws one of the list's
 * materials for the new one. The rest registers the face and hand types for scene files.
 */
#include "enemies/ChangeFace.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Random.h"

namespace rr {

// ChangeGesture skips the current gesture, so Dead is set first to let the Normal face go through.
void ChangeFace::start() {
    // The normal face is always applied once at level start.
    currentGesture = FaceGesture::Dead;
    ChangeGesture(FaceGesture::Normal);
}

MaterialRef ChangeFace::GetRandomMaterial(FaceGesture getsture) const {
    // Counted, then walked to the one drawn: a list of the matching faces cost every change.
    int matching = 0;
    for (const FaceList& f : faceList)
        if (f.faceGesture == getsture && f.material) ++matching;
    if (matching == 0) return nullptr;
    int pick = Random::range(0, matching);
    // With pick at 1, the first match lowers it to 0 and the second match is returned.
    for (const FaceList& f : faceList)
        if (f.faceGesture == getsture && f.material && pick-- == 0) return f.material;
    return nullptr;
}

void ChangeFace::ChangeGesture(FaceGesture getsture) {
    if (getsture == currentGesture) return;
    if (MaterialRef m = GetRandomMaterial(getsture); m && faceMeshRenderer) faceMeshRenderer->setSharedMaterial(m);
    // The gesture is recorded even when no material matched.
    currentGesture = getsture;
}

RR_REGISTER_ENUM(FaceGesture, {{"Normal", 0}, {"Happy", 1}, {"Angry", 2}, {"Sad", 3}, {"Dead", 4}});
RR_REGISTER_ENUM(Emote, {{"Angry", 0}, {"Nervous", 1}, {"Shocked", 2}});
RR_REGISTER_ENUM(HandSide, {{"Left", 0}, {"Right", 1}});
RR_REGISTER_RECORD(FaceList, t) {
    t.field("faceGesture", &FaceList::faceGesture);
    t.field("material", &FaceList::material);
}
RR_REGISTER_COMPONENT(ChangeFace, t) {
    t.field("faceMeshRenderer", &ChangeFace::faceMeshRenderer);
    t.field("faceList", &ChangeFace::faceList);
}
RR_REGISTER_COMPONENT(Hand, t) { t.field("m_side", &Hand::m_side); }

} // namespace rr
