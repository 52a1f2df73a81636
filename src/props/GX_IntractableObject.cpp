/*
 * Passes a nail's contact on to the prop's own reaction, and shows the coloured burst that
 * balloons share. The isTriggered flag lets one nail through until a kind clears it. The burst
 * uses no state of the prop: an effect is taken from the pool, placed, tinted, switched on and
 * given back on a timer.
 */
#include "props/GX_IntractableObject.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scenefile/TypeRegistry.h"
#include "services/GX_ObjectPooler.h"
#include "weapon/AttachedNail.h"

namespace rr {

void GX_IntractableObject::onTriggerEnter(Collider& other) {
    AttachedNail* nail = other.gameObject()->getComponent<AttachedNail>();
    if (!nail || isTriggered) return;
    // Set before the call, so an override that clears it inside OnTrigger stays open to the next
    // nail.
    isTriggered = true;
    OnTrigger(nail);
}

namespace {
// Every effect under `t`, switched off or not, takes the colour (walked in place: a burst
// happens in play).
void tintSystems(Transform* t, Color c) {
    for (const auto& comp : t->gameObject()->components())
        if (auto* ps = dynamic_cast<ParticleSystem*>(comp.get()); ps && ps->alive()) ps->startColor = c;
    for (Transform* child : t->children()) tintSystems(child, c);
}
} // namespace

void GX_IntractableObject::ExpBalloonEffect(Transform* _transform, Color effectColor) {
    GX_ObjectPooler* pool = GX_ObjectPooler::Instance.get();
    if (!pool || !_transform) return;
    GameObject* fx = pool->GetObject(ObjectPoolerInfo::ObjectType::Hit_Particle);
    if (!fx) return;
    // Multiplied on the right, the half turn is about the target's own Y axis, not the world's.
    fx->transform()->setPositionAndRotation(_transform->position(), _transform->rotation() * math::euler(0, 180, 0));
    if (auto* r = fx->getComponent<MeshRenderer>())
        if (Material* m = r->material()) m->color = effectColor;
    if (auto* ps = fx->getComponent<ParticleSystem>()) ps->startColor = effectColor;
    for (Transform* child : fx->transform()->children()) tintSystems(child, effectColor);
    // Children count from 0, so this is the third; its material is tinted through a named shader
    // property instead of the plain colour.
    if (Transform* third = fx->transform()->getChild(2))
        if (auto* r = third->gameObject()->getComponent<MeshRenderer>())
            if (Material* m = r->material()) m->setColor("_TintColor", effectColor);
    // Switched on only after placing and tinting, so nothing of the burst shows with an earlier
    // use's position or colour.
    fx->setActive(true);
    pool->DestroyAfterTime(fx, 2.0f);
}

static void describeInteractable(TypeBuilder<GX_IntractableObject>& t) {
    t.field("shouldbeNailed", &GX_IntractableObject::shouldbeNailed);
    t.field("Id", &GX_IntractableObject::Id);
    t.field("positionIndex", &GX_IntractableObject::positionIndex);
}

RR_REGISTER_COMPONENT(GX_IntractableObject, t) { describeInteractable(t); }
RR_REGISTER_COMPONENT(GX_Ground, t) { t.base<GX_IntractableObject>(); }

} // namespace rr
