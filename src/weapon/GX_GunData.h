#pragma once
// The gun catalogue and the rig builder: one rig (the rig template with the gun's model under its
// recoil pivot) for every gun and skin, in catalogue order. A gun id is a rig's place in that
// order: every skin of gun 0 first, then gun 1's, and so on.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/scenefile/SceneLoader.h"
#include "weapon/GunTypes.h"

#include <string>
#include <vector>

namespace rr {

class BaseSuperPower;
class MeshRenderer;

struct GunSkin {
    std::string skinName = "Skin-";
    TextureRef mainTexture;                  // the renderer's "_MainTex" (may be empty)
    std::vector<MaterialRef> materialColor;  // the skin's materials, as the renderer's list
};

struct Gun {
    std::string gunName;                       // catalogue name, copied to the rig
    GunType type = GunType::Crossbow;          // only Crossbow guns show a loaded bolt
    TemplateRef blueprint;                     // the gun model, placed under the recoil pivot
    SpriteRef sprite;                          // icon for the shop and the random item panel
    TemplateRef shop3Dblueprint;               // model of the shop's 3D preview
    bool isLegendary = false;
    bool inRandomPanel = true;
    std::vector<GunSkin> skins;                // one rig is built per skin
    std::vector<Ref<BaseSuperPower>> superPowers;
    Vec3 position{0};                          // the gun object inside the rig: local position,
    Vec3 rotation{0};                          // local Euler angles
    Vec3 scale{1};                             // and local scale
    Vec3 firePointPosition{0};                 // the muzzle's local position
};

// On a gun model: the renderer that takes the skin.
class GunSkinReference : public Component {
public:
    Ref<MeshRenderer> skinMesh;
};

// A marker with no data and no behaviour.
class AimPoint : public Component {};

class GX_GunData : public Component {
public:
    // --- Level data ---
    float bulletSpeed = 3000;                 // given to every gun as its shot speed
    TemplateRef gunsHolderBlueprint;          // the rig: GunMovement on its root, a RopeGun below
    std::vector<Gun> guns;                    // the catalogue, in catalogue order
    std::string gunKey = "Gun-";              // prefix of rig names

    // --- Runtime state ---
    Ref<Transform> _wayPointParent;           // copied from the level description at level start
    Ref<Transform> _enemyParent;

    void start() override;

    // Builds every rig under this object, appends them to the loadout's guns and leaves them
    // inactive.
    void GunsSetup();
};

} // namespace rr
