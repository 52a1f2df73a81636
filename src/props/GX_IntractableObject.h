#pragma once
// The base of every prop that reacts to shots: a projectile that strikes it calls HitObject, a
// nail entering its trigger calls OnTrigger once. The balloon burst effect is shared here.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rr {

class AttachedNail;
class RigidBody;
class Rope;

class GX_IntractableObject : public Component {
public:
    // --- Level data (scene-file fields) ---
    bool shouldbeNailed = false; // a nail may weld to this prop's body
    int Id = 0;                  // the prop's id within its stop
    int positionIndex = 0;       // the stop it belongs to

    // --- Runtime state ---
    Ref<RigidBody> objRigidbody; // its body, cached at level start by the kinds that move
    bool isTriggered = false;    // a nail has already triggered it

    virtual void OnTrigger(AttachedNail* nail) = 0;
    virtual void HitObject(Rope* nail) = 0;

    // A nail entering the prop triggers it once (OnTrigger); kinds may clear isTriggered again.
    void onTriggerEnter(Collider& other) override;

    // The coloured burst of a popped balloon, from the pool, switched off again after 2 s.
    static void ExpBalloonEffect(Transform* _transform, Color effectColor);
};

// The ground: it stops shots and does nothing else.
class GX_Ground : public GX_IntractableObject {
public:
    void OnTrigger(AttachedNail*) override {}
    void HitObject(Rope*) override {}
};

} // namespace rr
