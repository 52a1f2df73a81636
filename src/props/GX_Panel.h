#pragma once
// A panel held in place until a shot or a nail knocks it down.

#include "props/GX_IntractableObject.h"

namespace rr {

class GX_Panel : public GX_IntractableObject {
public:
    void start() override;
    void OnTrigger(AttachedNail*) override { Fall(); }
    void HitObject(Rope*) override { Fall(); }
    void Fall();
};

} // namespace rr
