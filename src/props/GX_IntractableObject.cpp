/*
 * Nails and projectiles reach a prop by different routes: a nail comes through onTriggerEnter,
 * which filters out other colliders and repeat nails, while HitObject has no such gate here. The
 * burst effect is static and works only from its arguments and the pool. A missing pool, transform
 * or effect ends it quietly.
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
    // Set before the call so that an override can clear it, as GX_Furniture does to accept every
    // nail; set afterwards, it would undo that.
    isTriggered = true;
    OnTrigger(nail);
}

void GX_IntractableObject::ExpBalloonEffect(Transform* _transform, Color effectColor) {
    GX_ObjectPooler* pool = GX_ObjectPooler::Instance.get();
    if (!pool || !_transform) return;
    GameObject* fx = pool->GetObject(ObjectPoolerInfo::ObjectType::Hit_Particle);
    if (!fx) return;
    // The effect is given half a turn about the popped object's own Y axis.
    fx->transform()->setPositionAndRotation(_transform->position(), _transform->rotation() * math::euler(0, 180, 0));
    if (auto* r = fx->getComponent<MeshRenderer>())
        if (Material* m = r->material()) m->color = effectColor;
    // Pooled effects are reused, so the colour is written again for each burst, before the effect
    // is switched on.
    if (auto* ps = fx->getComponent<ParticleSystem>()) ps->startColor = effectColor;
    std::vector<ParticleSystem*> systems;
    for (Transform* child : fx->transform()->children()) child->gameObject()->getComponentsInChildren(systems, true);
    for (ParticleSystem* ps : systems) ps->startColor = effectColor;
    // The child at index 2 takes its tint through a named shader property instead of the
    // material's color.
    if (Transform* third = fx->transform()->getChild(2))
        if (auto* r = third->gameObject()->getComponent<MeshRenderer>())
            if (Material* m = r->material()) m->setColor("_TintColor", effectColor);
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
