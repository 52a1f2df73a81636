/*
 * Sets off barrels as a chain by recursion. Hit marks its own barrel, gathers the tagged
 * neighbours that have not gone off and calls Hit on each before placing its own blast, so the
 * barrel struck first places its blast last. The exploded flag is set before the query, which ends
 * the recursion where barrels reach each other.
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

Barrel::Barrel() {
    near_.reserve(kReachRoom);
    chain_.reserve(kChainRoom);
}

void Barrel::start() {
    if (OnStartDest) invoke(&Barrel::Hit, kStartDelay);
}

void Barrel::Hit() {
    if (exploded) return;
    exploded = true;
    if (Collider* own = gameObject()->getComponent<Collider>()) own->setEnabled(false);

    Physics::overlapSphere(transform()->position(), kChainRadius, LayerMask::everything(), near_);
    // Each nested Hit runs its own query into its own lists, and may remove barrels of this
    // one's list: they are held by handle.
    chain_.clear();
    for (Collider* c : near_)
        if (c->compareTag(BURREL))
            if (Barrel* other = c->gameObject()->getComponent<Barrel>(); other && other != this && !other->exploded)
                chain_.emplace_back(other);
    // A neighbour may have gone off through an earlier one's chain since the list was made; its
    // Hit then returns at once.
    for (auto& other : chain_)
        if (other) other->Hit();
    chain_.clear();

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
