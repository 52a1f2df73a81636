#pragma once
// Category pools for projectiles and short-lived effects. The pooler survives level loads; it
// makes `amount` inactive copies of each category's template at start, hands out an inactive copy
// on request (the caller places and activates it) and grows by one copy when a category runs out.
// An object goes back to its pool by being deactivated.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/sequence/Sequence.h"

#include <map>
#include <vector>

namespace rr {

// One configured category of the pooler.
struct ObjectPoolerInfo {
    enum class ObjectType {
        Bullet_1 = 0,
        Hit_Particle = 1,
        Explosion_Particle = 2,
        Explosion_Particle_pro = 3,
        SkeletonHit_Particle = 4,
        SpecialPower_Effect = 5,
        Power_Effect = 6,
        Angry_Emote = 7,
        Shocked_Emote = 8,
        Nervous_Emote = 9,
        Good_Text = 10,
        Awesome_Text = 11,
        Perfect_Text = 12,
        Exellent_Text = 13,
    };

    ObjectType type = ObjectType::Bullet_1;
    Ref<Transform> parent;   // holder of this category's copies, made at start
    TemplateRef blueprint;   // what is copied
    int amount = 0;          // copies made at start, 0..kMaxAmount

    // Far more than a level uses (a few dozen); a file asking for more is refused at load.
    static constexpr int kMaxAmount = 1024;
};

class GX_ObjectPooler : public Component {
public:
    using ObjectType = ObjectPoolerInfo::ObjectType;

    // The one live pooler.
    static inline Ref<GX_ObjectPooler> Instance;

    std::vector<ObjectPoolerInfo> objects;                          // level data, one entry per category
    std::map<ObjectType, std::vector<Ref<GameObject>>> objectedPooled; // the pools, built at start

    void awake() override;

    // An inactive object of that category (still inactive), or nullptr for a category that is
    // not configured.
    GameObject* GetObject(ObjectType type);
    // Adds one inactive copy to the category, then fetches.
    GameObject* ResizePoolSize(ObjectType type);
    ObjectPoolerInfo* FindCatagory(ObjectType type);
    // Whether `obj` is one of the pools' copies.
    bool Serves(const GameObject* obj) const;
    // Deactivates `obj` after `time` seconds (nothing is destroyed, despite the name).
    void DestroyAfterTime(GameObject* obj, float time);
    Sequence DeactiveAfterTime(Ref<GameObject> obj, float time);
    void DiactiveAllObj();

private:
    GameObject* makeCopy(ObjectPoolerInfo& info);
};

} // namespace rr
