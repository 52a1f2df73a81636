#pragma once
// An enemy character's top object: its identity in the stage registry (Id, PositionIndex), its
// registration at its stop, showing and hiding with its stage, and its death flag.

#include "level/EnemyData.h"
#include "platform/core/Component.h"
#include "platform/scenefile/DataAsset.h"
#include "platform/sequence/Sequence.h"

#include <vector>

namespace rr {

class MeshRenderer;
class RigidBody;

class Enemy : public Component {
public:
    int Id = 0;                       // stop * 1000 + place + 1, assigned by the stage registry
    int PositionIndex = 0;            // the stop whose stage lists this enemy
    bool dead = false;
    bool isHostage = false;
    Asset<EnemyData> _enemyData;
    std::vector<Ref<MeshRenderer>> balloonMeshes;
    std::vector<Ref<RigidBody>> rb;   // the 15 part bodies, in child order

    void start() override;

    // Shows the character (layer 26, scaled in) or hides it (layer 29).
    void SetActiveMeshes(bool value);
    static void ChangeLayerRecursively(Transform* parent, int index);
    void ToggleApr(bool status);

private:
    Sequence Register();
    void setKinematic(bool kinematic);
};

} // namespace rr
