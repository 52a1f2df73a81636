#pragma once
// A sound left where an enemy started to fall: pitched at random (lower for a boss), fading out
// over 3 s, then gone.

#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

namespace rr {

class FallingSoundCube : public Component {
public:
    void Init(bool boss);

private:
    Sequence FadeAndGo();
};

} // namespace rr
