#pragma once
// The kill volume under the level, and the fading sound a falling enemy leaves behind.

#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

#include <string>

namespace rr {

class FallDetector : public Component {
public:
    static inline const std::string SphereC = "SphereC";

    void awake() override;
    void onTriggerEnter(Collider& other) override;
};

} // namespace rr
