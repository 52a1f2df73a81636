#pragma once
// A level-building tool: lays rings of balloons along an arc. Each ring is a fan of balloons
// made from a template, one per material, turned evenly about the ring's axis; the rings step
// along the arc by an Euler step and each turns a little further about X than the last. Nothing
// in the game calls it; a level tool calls Create and DestroyArc.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/scenefile/SceneLoader.h"

#include <vector>

namespace rr {

class ArcCreator : public Component {
public:
    // --- Level data (scene-file fields) ---
    TemplateRef baloonBlueprint;               // the balloon of a ring
    Vec3 positionOffcet{0, 0, 1};              // rings stand this far from the creator
    Vec3 baloonDistance{0, 10, 0};             // Euler step between rings
    float baloonRotation = 15;                 // extra X turn per ring, degrees
    float angle = 180;                         // arc length in degrees of yaw
    float baloonRotX = 0;                      // X turn of the next ring
    std::vector<MaterialRef> baloonMaterials;  // one balloon per material in each ring

    // --- Runtime state ---
    int baloonCount = 0;                       // balloons in a ring (the number of materials)
    Ref<GameObject> baloonParent;              // the ring template while building

    // Removes any previous arc and builds a new one under this object.
    void Create();
    // Destroys every child of this object at once, last first.
    void DestroyArc();

private:
    // A ring under `parent`; returns its root. `made` is the number of balloons in it.
    GameObject* buildRing(Transform* parent, int& made);
};

} // namespace rr
