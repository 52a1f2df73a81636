#pragma once
// A balloon hanging on an enemy part. Popping swells it, waits its turn and bursts it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/sequence/Sequence.h"

namespace rr {

class EnemyBaloonPart : public Component {
public:
    Color effectColor;
    Color textureColor;
    bool useTextureColor = false;
    float scaleValue = 1.3f;    // swell factor before the burst
    float scaleTime = 0.15f;    // seconds of the swell
    bool isMainBalloon = true;  // a hit on a side balloon only pops it

    // Pops after a stagger of 1.5 / maxNumber * index seconds (following the swell).
    void Explode(int index, int maxNumber);

private:
    Sequence Pop(float delay);
};

} // namespace rr
