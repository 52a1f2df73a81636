/*
 * Turns the gun catalogue into ready but inactive rigs and hands them to the player's loadout.
 * GunsSetup clones the rig template once per skin, places the gun and its muzzle, hangs the model
 * under the pivot, dresses it in the skin and copies the catalogue data to the rig. The order in
 * which rigs are appended matters, because a gun is identified by its place in it.
 */
#include "weapon/GX_GunData.h"

#include "level/GX_LevelInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/TypeRegistry.h"
#include "weapon/BaseSuperPower.h"
#include "weapon/GunMovement.h"
#include "weapon/PlayerManager.h"
#include "weapon/RopeGun.h"

namespace rr {

void GX_GunData::start() {
    if (const GX_LevelInfo* info = GX_LevelInfo::instance.get()) {
        _wayPointParent = info->_wayPointParent;
        _enemyParent = info->_enemyParent;
    }
}

void GX_GunData::GunsSetup() {
    // Without a PlayerManager the rigs are still built under this object, but no list receives
    // them.
    PlayerManager* loadout = PlayerManager::Instance.get();
    if (!gunsHolderBlueprint) {
        log::warningOn(gameObject(), "the gun catalogue has no rig template (gunsHolderBlueprint); no rig is built");
        return;
    }
    for (std::size_t n = 0; n < guns.size(); ++n) {
        const Gun& g = guns[n];
        // A gun with an empty skin list gets no rig and takes no id. With two skins on gun 0 and
        // three on gun 1, the second skin of gun 1 is the rig at index 3, if the loadout's list
        // was empty before.
        for (const GunSkin& s : g.skins) {
            GameObject* rigObject = instantiate(gunsHolderBlueprint, transform());
            if (!rigObject) continue;
            // The number is that of the gun, not of the rig, so all skins of gun 0 share one name
            // and the name cannot serve as a unique key.
            rigObject->name = gunKey + std::to_string(n);
            GunMovement* rig = rigObject->getComponent<GunMovement>();
            RopeGun* gun = rigObject->getComponentInChildren<RopeGun>(true);
            if (!rig || !gun) {
                log::warningOn(rigObject, "the rig template needs a GunMovement on its root and a RopeGun below it");
                // A rejected rig is removed at once and never appended, so every later rig moves
                // down one place.
                destroyImmediate(rigObject);
                continue;
            }
            Transform* gunTransform = gun->transform();
            if (gun->firePoint) gun->firePoint->setLocalPosition(g.firePointPosition);
            gun->defaultBulletSpeed = bulletSpeed;
            gunTransform->setLocalPosition(g.position);
            gunTransform->setLocalEulerAngles(g.rotation);
            gunTransform->setLocalScale(g.scale);
            // The template must keep the recoil pivot as the first child of the gun object, since
            // it is found by position and not by name.
            Transform* pivot = gunTransform->getChild(0);
            if (g.blueprint && pivot) {
                if (GameObject* model = instantiate(g.blueprint, pivot)) {
                    // The gun's fakeBulletTransform is the root of the model just placed, so it
                    // stays unset here for a gun without a model.
                    gun->fakeBulletTransform = model->transform();
                    // The skin needs a GunSkinReference somewhere in the model; without one the
                    // model keeps its own look.
                    if (auto* ref = model->getComponentInChildren<GunSkinReference>(true))
                        if (MeshRenderer* skin = ref->skinMesh.get()) {
                            // The material list goes in before the texture, because the texture is
                            // set on the renderer's current material and a later list would
                            // replace that material. An empty list or texture leaves what the
                            // model has.
                            if (!s.materialColor.empty()) skin->setSharedMaterials(s.materialColor);
                            if (s.mainTexture)
                                if (Material* m = skin->material()) m->setTexture("_MainTex", s.mainTexture);
                        }
                }
            } else if (!g.blueprint) {
                log::warningOn(rigObject, "gun \"" + g.gunName + "\" has no model (blueprint)");
            }
            rig->gunName = g.gunName;
            rig->superPowers = g.superPowers;
            rig->sprite = g.sprite;
            rig->type = g.type;
            rig->isLegendary = g.isLegendary;
            rig->inRandomPanel = g.inRandomPanel;
            if (loadout) loadout->guns.emplace_back(rig);
            // The rig is switched off only after it is fully configured, and it waits for other
            // code to activate it.
            rigObject->setActive(false);
        }
    }
}

RR_REGISTER_RECORD(GunSkin, t) {
    t.field("skinName", &GunSkin::skinName);
    t.field("mainTexture", &GunSkin::mainTexture);
    t.field("materialColor", &GunSkin::materialColor);
}

RR_REGISTER_RECORD(Gun, t) {
    t.field("gunName", &Gun::gunName);
    t.field("type", &Gun::type);
    t.field("blueprint", &Gun::blueprint);
    t.field("sprite", &Gun::sprite);
    t.field("shop3Dblueprint", &Gun::shop3Dblueprint);
    t.field("isLegendary", &Gun::isLegendary);
    t.field("inRandomPanel", &Gun::inRandomPanel);
    t.field("skins", &Gun::skins);
    t.field("superPowers", &Gun::superPowers);
    t.field("position", &Gun::position);
    t.field("rotation", &Gun::rotation);
    t.field("scale", &Gun::scale);
    t.field("firePointPosition", &Gun::firePointPosition);
}

RR_REGISTER_COMPONENT(GunSkinReference, t) { t.field("skinMesh", &GunSkinReference::skinMesh); }
RR_REGISTER_COMPONENT(AimPoint, t) { (void)t; }

RR_REGISTER_COMPONENT(GX_GunData, t) {
    t.field("bulletSpeed", &GX_GunData::bulletSpeed);
    t.field("gunsHolderBlueprint", &GX_GunData::gunsHolderBlueprint);
    t.field("guns", &GX_GunData::guns);
    t.field("gunKey", &GX_GunData::gunKey);
}

} // namespace rr
