#pragma once
// A heavy ball: an enemy it runs into is blown apart (a massive impact).

#include "platform/core/Component.h"

namespace rr {

class Ball : public Component {
public:
    void onCollisionEnter(const Collision& collision) override;
};

} // namespace rr
