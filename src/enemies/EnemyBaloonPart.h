#pragma once
// A balloon tied to an enemy part. Popping swells it, waits its turn and bursts it.
//
// A balloon is tied to a part in one of two ways: it hangs under the part in the hierarchy, or
// it carries its own joint whose connected body is the part (a rider hangs from balloons that
// stay up in the air, so they cannot move with the hand). tiedPart() reads both, so a hit on the
// balloon and the loss of the part find each other whichever layout a template uses.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/sequence/Sequence.h"

namespace rr {

class GameObject;

class EnemyBaloonPart : public Component {
public:
    // --- Level data (scene-file fields) ---
    Color effectColor;
    Color textureColor;
    bool useTextureColor = false;
    float scaleValue = 1.3f;    // swell factor before the burst
    float scaleTime = 0.15f;    // seconds of the swell
    bool isMainBalloon = true;  // a hit on a side balloon only pops it

    // Pops after a stagger of 1.5 / maxNumber * index seconds (following the swell).
    void Explode(int index, int maxNumber);

    // The body part the balloon is tied to: the body its own joint holds, else the nearest
    // ancestor with a joint; null for a balloon tied to nothing.
    GameObject* tiedPart() const;

private:
    Sequence Pop(float delay);
};

} // namespace rr
