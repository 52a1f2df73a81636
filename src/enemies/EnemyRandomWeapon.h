#pragma once
// A weapon holder on an enemy's arm: its children are alternative weapon models, one of which
// is chosen at creation. A hit drops it.

#include "platform/core/Component.h"

#include <memory>

namespace rr {

class RigidBody;

class EnemyRandomWeapon : public Component {
public:
    Ref<GameObject> weapon; // the chosen model
    bool release = false;   // dropped

    EnemyRandomWeapon();
    ~EnemyRandomWeapon() override;
    void awake() override;
    void ReleaseWeapon();

private:
    // The body a dropped model falls with, made as the holder wakes (the level loads) and added
    // to the model when it drops; a model with a body of its own keeps that one.
    std::unique_ptr<RigidBody> dropBody_;
};

} // namespace rr
