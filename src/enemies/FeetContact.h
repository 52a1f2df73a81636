#pragma once
// Sits on each foot of an enemy character and tells its ragdoll controller when a foot comes
// down on the ground after a flight.

#include "platform/core/Component.h"
#include "platform/scenefile/Assets.h"

namespace rr {

class APRController;

class FeetContact : public Component {
public:
    Ref<APRController> APR_Player; // the character's ragdoll controller
    LayerMask _groundLayer;         // what counts as ground

    void onCollisionEnter(const Collision& collision) override;
};

} // namespace rr
