/*
 * Keeps lists of reusable objects by category and hands out inactive ones. awake() fills the
 * lists, GetObject() searches them, and ResizePoolSize() adds a copy when the search finds none
 * free. No record is kept of what is lent: an object counts as free whenever it is inactive, so
 * deactivating it is all it takes to return it.
 */
#include "services/GX_ObjectPooler.h"

#include "platform/core/Runtime.h"
#include "platform/scenefile/TypeRegistry.h"

namespace rr {

void GX_ObjectPooler::awake() {
    // Detached first, so that the object kept across loads below does not hang under a parent
    // belonging to the level.
    transform()->setParent(nullptr);
    if (Instance && Instance.get() != this) {
        // A later level brings its own pooler; the first one keeps serving.
        destroy(gameObject());
        // Returning here keeps the duplicate from building pools of its own.
        return;
    }
    Instance = this;
    gameObject()->dontDestroyOnLoad();

    objectedPooled.clear();
    for (ObjectPoolerInfo& info : objects) {
        const std::string holderName = info.blueprint ? info.blueprint->name() : std::string("Pool");
        GameObject* holder = createObject(holderName, transform());
        info.parent = holder->transform();
        // Entries of the same type share one list, but FindCatagory() returns the first of them,
        // so later growth copies that entry's template.
        auto& list = objectedPooled[info.type];
        // Leaves room to grow by eight without reallocating: an amount of 20 reserves 28. A
        // negative amount counts as 0 here, and the loop below then makes nothing.
        list.reserve(static_cast<std::size_t>(std::max(0, info.amount)) + 8);
        for (int i = 0; i < info.amount; ++i)
            if (GameObject* copy = makeCopy(info)) list.emplace_back(copy);
    }
}

GameObject* GX_ObjectPooler::makeCopy(ObjectPoolerInfo& info) {
    if (!info.blueprint) return nullptr;
    GameObject* copy = instantiate(info.blueprint, info.parent.get());
    if (copy) copy->setActive(false);
    return copy;
}

ObjectPoolerInfo* GX_ObjectPooler::FindCatagory(ObjectType type) {
    for (ObjectPoolerInfo& info : objects)
        if (info.type == type) return &info;
    return nullptr;
}

// The object is not marked as taken, so a second call before the caller activates it returns the
// same one.
GameObject* GX_ObjectPooler::GetObject(ObjectType type) {
    auto it = objectedPooled.find(type);
    ObjectPoolerInfo* info = FindCatagory(type);
    if (it == objectedPooled.end() || !info) return nullptr;
    auto& list = it->second;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) {
            // The copy destroyed itself (a self-destructing effect): put a fresh one in its place.
            GameObject* fresh = makeCopy(*info);
            if (!fresh) return nullptr;
            list[i] = fresh;
        }
        if (!list[i]->activeSelf()) return list[i].get();
    }
    return ResizePoolSize(type);
}

GameObject* GX_ObjectPooler::ResizePoolSize(ObjectType type) {
    ObjectPoolerInfo* info = FindCatagory(type);
    if (!info) return nullptr;
    GameObject* copy = makeCopy(*info);
    if (!copy) return nullptr;
    objectedPooled[type].emplace_back(copy);
    // The new copy is inactive and last in the list, so this second search stops there at the
    // latest and does not grow the pool again.
    return GetObject(type);
}

bool GX_ObjectPooler::Serves(const GameObject* obj) const {
    if (!obj) return false;
    for (const auto& [type, list] : objectedPooled)
        for (const auto& copy : list)
            if (copy.get() == obj) return true;
    return false;
}

void GX_ObjectPooler::DestroyAfterTime(GameObject* obj, float time) {
    // The wait runs on the pooler, which is kept across level loads, and not on the object itself.
    startSequence(DeactiveAfterTime(Ref<GameObject>(obj), time));
}

Sequence GX_ObjectPooler::DeactiveAfterTime(Ref<GameObject> obj, float time) {
    co_await wait(time);
    // The object may have been destroyed during the wait, so the reference is tested only now.
    if (obj) obj->setActive(false);
}

void GX_ObjectPooler::DiactiveAllObj() {
    for (auto& [type, list] : objectedPooled)
        for (auto& obj : list)
            if (obj) obj->setActive(false);
}

// The numbers repeat the values of the enum in the header, so a new category has to be added in
// both places.
RR_REGISTER_ENUM(ObjectPoolerInfo::ObjectType,
                 {{"Bullet_1", 0},
                  {"Hit_Particle", 1},
                  {"Explosion_Particle", 2},
                  {"Explosion_Particle_pro", 3},
                  {"SkeletonHit_Particle", 4},
                  {"SpecialPower_Effect", 5},
                  {"Power_Effect", 6},
                  {"Angry_Emote", 7},
                  {"Shocked_Emote", 8},
                  {"Nervous_Emote", 9},
                  {"Good_Text", 10},
                  {"Awesome_Text", 11},
                  {"Perfect_Text", 12},
                  {"Exellent_Text", 13}});

RR_REGISTER_RECORD(ObjectPoolerInfo, t) {
    t.field("type", &ObjectPoolerInfo::type);
    t.field("blueprint", &ObjectPoolerInfo::blueprint);
    t.field("amount", &ObjectPoolerInfo::amount, 0, ObjectPoolerInfo::kMaxAmount);
}

RR_REGISTER_COMPONENT(GX_ObjectPooler, t) { t.field("objects", &GX_ObjectPooler::objects); }

} // namespace rr
