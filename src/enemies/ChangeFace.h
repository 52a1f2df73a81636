#pragma once
// Faces and emotes: ChangeFace swaps the face material to show a gesture; EmoteController pops a
// pooled emote bubble above the character; Hand marks a hand's side.

#include "enemies/EnemyTypes.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"

#include <vector>

namespace rr {

class MeshRenderer;

struct FaceList {
    FaceGesture faceGesture = FaceGesture::Normal;
    MaterialRef material;
};

class ChangeFace : public Component {
public:
    Ref<MeshRenderer> faceMeshRenderer;
    std::vector<FaceList> faceList;
    FaceGesture currentGesture = FaceGesture::Normal;

    void start() override;
    void ChangeGesture(FaceGesture getsture);
    // A material drawn uniformly among the list entries of that gesture, or none.
    MaterialRef GetRandomMaterial(FaceGesture getsture) const;
};

enum class HandSide { Left = 0, Right = 1 };

class Hand : public Component {
public:
    HandSide m_side = HandSide::Left;
    HandSide Side() const { return m_side; }
};

} // namespace rr
