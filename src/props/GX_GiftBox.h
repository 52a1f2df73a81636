#pragma once
// A gift box: a shot pays its coins (the balloon gift's when it is flagged so). Nails do nothing.

#include "props/GX_IntractableObject.h"

namespace rr {

class GX_GiftBox : public GX_IntractableObject {
public:
    // --- Level data (scene-file fields) ---
    bool balloonGift = false; // pays as a gift balloon does

    void OnTrigger(AttachedNail*) override {}
    void HitObject(Rope* nail) override;
};

} // namespace rr
