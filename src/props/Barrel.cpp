/*
 * A hit recurses into neighbouring barrels before finishing its own blast, so with three in a row,
 * each reaching only the next, hitting the first reports the third's blast, then the second's,
 * then the first's.
 */
#include "props/Barrel.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scenefile/TypeRegistry.h"

#include <vector>

namespace rr {

void Barrel::start() {
    if (OnStartDest) invoke(&Barrel::Hit, kStartDelay);
}

void Barrel::Hit() {
    if (exploded) return;
    // Set before the chain runs: two barrels in reach of each other would otherwise call each
    // other without end.
    exploded = true;
    if (Collider* own = gameObject()->getComponent<Collider>()) own->setEnabled(false);

    std::vector<Collider*> near;
    Physics::overlapSphere(transform()->position(), kChainRadius, LayerMask::everything(), near);
    // Each nested Hit runs its own query, so the list is walked by value here.
    std::vector<Ref<Barrel>> chain;
    for (Collider* c : near)
        if (c->compareTag(BURREL))
            if (Barrel* other = c->gameObject()->getComponent<Barrel>(); other && other != this && !other->exploded)
                chain.emplace_back(other);
    // An earlier entry's chain may already have set this one off; the handle test and the flag at
    // the top of Hit cover that.
    for (auto& other : chain)
        if (other) other->Hit();

    if (GameManager::instance) GameManager::instance->BarrelEXP(transform(), Pro);
    if (DesBurrel) DesBurrel->setActive(true);
    destroy(gameObject());
}

RR_REGISTER_COMPONENT(Barrel, t) {
    t.field("DesBurrel", &Barrel::DesBurrel);
    t.field("Pro", &Barrel::Pro);
    t.field("OnStartDest", &Barrel::OnStartDest);
    t.action("Hit", &Barrel::Hit);
}

} // namespace rr
