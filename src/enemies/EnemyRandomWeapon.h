#pragma once
// A weapon holder on an enemy's arm: its children are alternative weapon models, one of which
// is chosen at creation. A hit drops it.

#include "platform/core/Component.h"

namespace rr {

class EnemyRandomWeapon : public Component {
public:
    Ref<GameObject> weapon; // the chosen model
    bool release = false;   // dropped

    void awake() override;
    void ReleaseWeapon();
};

} // namespace rr
