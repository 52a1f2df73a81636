#pragma once
// What dresses the shop's 3D preview set-up: the builder of the gun previews, the two motions of
// the rope preview (its pieces circling a centre, and bobbing up and down), and an editing tool
// that renames children by their order.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/scenefile/SceneLoader.h"

namespace rr {

class RigidBody;

// Builds one preview holder per rig of the loadout: the blueprint holder with the gun's shop
// model inside, named "Gun-" and the gun's catalogue index. Every skin gets its own holder
// (dressed in the skin), so the holders line up with the rig ids the shop shows them by.
class GX_Shop3DModel : public Component {
public:
    // --- Level data ---
    TemplateRef blueprint;   // the holder copied for each preview

    void start() override;
};

// Circles the orbit centre by orbitSpeed degrees every physics step, keeping its facing relative
// to the circle (a kinematic body moved as physics moves it).
class RopeShop3DController : public Component {
public:
    // --- Level data ---
    float orbitSpeed = 1;            // degrees per physics step
    Ref<Transform> centerOfOrbit;

    // --- Runtime state ---
    bool ACTIVE = false;             // set when created
    Ref<Transform> MyTransform;
    Ref<RigidBody> rb;
    Quat q{1, 0, 0, 0};              // the last step's turn

    void awake() override;
    void fixedUpdate() override;
};

// Bobs its body up (the central piece, slowly) or down (the others, quickly) for ever; the
// central bob is the tween the shop pauses while the player drags the rope preview.
class RopeShop3DAnimateController : public Component {
public:
    // --- Level data ---
    bool Center = false;             // the central rope piece
    float orbitSpeed = 0;            // kept by the scene format; nothing reads it

    // --- Runtime state ---
    Ref<Transform> MyTransform;
    Ref<RigidBody> rb;

    void awake() override;
};

// An editing action: renames each child to its index (0, 1, 2, ...).
class SetNamesByOrder : public Component {
public:
    void SetNamesByOrderNow();
};

} // namespace rr
