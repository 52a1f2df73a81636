/*
 * Fills the shop's 3D preview area and keeps it moving. The gun previews are built once, in start,
 * from the loadout's catalogue, so the loadout must exist by then. The rope pieces move through
 * their rigid bodies: one component turns its body a little at each physics step, the other hands
 * its body to an endless tween when it awakes and does nothing more.
 */
#include "menus/ShopPreviews.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "services/GameConstants.h"
#include "weapon/GX_GunData.h"
#include "weapon/PlayerManager.h"

#include <string>

namespace rr {

// ---------------------------------------------------------------------------------------------
// GX_Shop3DModel

void GX_Shop3DModel::start() {
    const PlayerManager* loadout = PlayerManager::Instance.get();
    const GX_GunData* data = loadout ? loadout->gunData.get() : nullptr;
    if (!data) {
        log::warningOn(gameObject(), "no gun catalogue in the level: the shop has no gun previews");
        return;
    }
    if (!blueprint) {
        log::warningOn(gameObject(), "GX_Shop3DModel has no blueprint: the shop has no gun previews");
        return;
    }
    for (std::size_t i = 0; i < data->guns.size(); ++i) {
        // A gun without skins still gets one holder, so guns with 2, 0 and 3 skins give 2 + 1 + 3
        // = 6 holders.
        const Gun& gun = data->guns[i];
        // One holder per skin, as the loadout builds one rig per skin.
        for (std::size_t s = 0; s < std::max<std::size_t>(1, gun.skins.size()); ++s) {
            GameObject* holder = instantiate(blueprint, transform());
            if (!holder) continue;
            holder->name = "Gun-" + std::to_string(i);
            // The empty holder stays in place, so the holders after it keep their positions in the
            // row.
            if (!gun.shop3Dblueprint) {
                log::warningOn(holder, "catalogue gun {} has no shop model", i);
                continue;
            }
            GameObject* model = instantiate(gun.shop3Dblueprint, holder->transform());
            // A gun without skins stops here and keeps its model's own materials.
            if (!model || s >= gun.skins.size()) continue;
            const GunSkin& skin = gun.skins[s];
            auto* ref = model->getComponentInChildren<GunSkinReference>(true);
            if (MeshRenderer* mesh = ref ? ref->skinMesh.get() : nullptr; mesh && !skin.materialColor.empty())
                mesh->materials = skin.materialColor;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// RopeShop3DController

void RopeShop3DController::awake() {
    ACTIVE = true;
    MyTransform = transform();
    rb = gameObject()->getComponent<RigidBody>();
}

void RopeShop3DController::fixedUpdate() {
    if (!ACTIVE) return;
    RigidBody* body = rb.get();
    Transform* centre = centerOfOrbit.get();
    if (!body || !centre) return;
    // The turn is made around the object's own up axis; at orbitSpeed 1 a full circle takes 360
    // steps.
    q = glm::angleAxis(glm::radians(orbitSpeed), transform()->up());
    const Vec3 c = centre->position();
    // Turning the offset from the centre, not the position itself, keeps the distance to the
    // centre the same.
    body->movePosition(c + q * (transform()->position() - c));
    body->moveRotation(transform()->rotation() * q);
}

// ---------------------------------------------------------------------------------------------
// RopeShop3DAnimateController

void RopeShop3DAnimateController::awake() {
    MyTransform = transform();
    rb = gameObject()->getComponent<RigidBody>();
    RigidBody* body = rb.get();
    if (!body) return;
    const Vec3 from = transform()->position();
    const Vec3 to = from + Vec3(0, Center ? 0.2f : -0.2f, 0);
    // The tween never ends by itself, so its callbacks hold a Ref and test it before touching the
    // body.
    Ref<RigidBody> target = body;
    // Yoyo runs the path back and forth: 0.2 up in 1 s for the centre, 0.2 down in 0.225 s for the
    // others. Separate ids let the central bob be addressed alone.
    tween::to<Vec3>(
        body, [target] { return target ? target->transform()->position() : Vec3(0); },
        [target](const Vec3& p) {
            if (target) target->movePosition(p);
        },
        to, Center ? 1.0f : 0.225f)
        .setEase(Ease::Linear)
        .setLoops(-1, LoopType::Yoyo)
        .setId(Center ? tween_id::RopePreviewCentreBob : tween_id::RopePreviewBob);
}

// ---------------------------------------------------------------------------------------------
// SetNamesByOrder

void SetNamesByOrder::SetNamesByOrderNow() {
    // Names follow the current child order, so the action has to be run again after children are
    // moved.
    for (int i = 0; i < transform()->childCount(); ++i) transform()->getChild(i)->gameObject()->name = std::to_string(i);
}

RR_REGISTER_COMPONENT(GX_Shop3DModel, t) { t.field("blueprint", &GX_Shop3DModel::blueprint); }

RR_REGISTER_COMPONENT(RopeShop3DController, t) {
    t.field("orbitSpeed", &RopeShop3DController::orbitSpeed);
    t.field("centerOfOrbit", &RopeShop3DController::centerOfOrbit);
}

RR_REGISTER_COMPONENT(RopeShop3DAnimateController, t) {
    t.field("Center", &RopeShop3DAnimateController::Center);
    t.field("orbitSpeed", &RopeShop3DAnimateController::orbitSpeed);
}

RR_REGISTER_COMPONENT(SetNamesByOrder, t) { t.action("SetNamesByOrderNow", &SetNamesByOrder::SetNamesByOrderNow); }

} // namespace rr
