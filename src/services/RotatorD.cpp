/*
 * Scales the turn by frame time: 90 degrees per second over 0.02 s adds 1.8 degrees.
 */
#include "services/RotatorD.h"

#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Time.h"

namespace rr {

void RotatorD::awake() { MyTransform = transform(); }
// Clearing Rotate lasts only until the next enable.
void RotatorD::onEnable() { Rotate = true; }

void RotatorD::lateUpdate() {
    if (Rotate && MyTransform) MyTransform->rotate(Vec3(0, 1, 0), rotateSpeed * Time::deltaTime());
}

RR_REGISTER_COMPONENT(RotatorD, t) {
    t.field("rotateSpeed", &RotatorD::rotateSpeed);
    t.field("Rotate", &RotatorD::Rotate);
}

} // namespace rr
