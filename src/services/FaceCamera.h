#pragma once
// Keeps a world-space label or bubble turned toward the main camera (praise texts, emotes).

#include "platform/core/Component.h"

namespace rr {

class FaceCamera : public Component {
public:
    void lateUpdate() override;
};

} // namespace rr
