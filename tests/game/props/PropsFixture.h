#pragma once
// The combat level with what the props need besides: explosion effects in the pool (a blast on
// a child of each, as the level's effects have it), and a projectile placed by hand whose
// uncounted first contact is used up, so that its next contact is a hit.

#include "game/support/CombatFixture.h"

#include "platform/physics/Collider.h"
#include "platform/scenefile/SceneLoader.h"
#include "services/GX_ObjectPooler.h"
#include "weapon/Rope.h"
#include "weapon/RopeGunMover.h"

#include <string>

namespace rr::test {

class PropsFixture : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        addPoolCategory(ObjectPoolerInfo::ObjectType::Explosion_Particle, "TestBlast", "{}");
        addPoolCategory(ObjectPoolerInfo::ObjectType::Explosion_Particle_pro, "TestBlastPro",
                        R"({"pro": true, "ImpactForce": 5000, "ImpactRadius": 12, "lift": 2})");
        std::string err;
        ASSERT_TRUE(Resources::templateFromString("PropsProjectile", R"({
            "name": "Projectile", "layer": "Projectile", "components": [
              {"type": "RigidBody", "fields": {"useGravity": false, "mass": 0.5}},
              {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.15}},
              {"type": "RopeGunMover", "fields": {"speed": 3000}},
              {"type": "Rope"}]})", err)) << err;
        firstContact = createObject("Rig Trigger")->addComponent<BoxCollider>();
    }

    // A projectile at `at` flying along +Z, its first contact spent.
    Rope* projectile(const Vec3& at) {
        GameObject* p = instantiate(Resources::loadTemplate("PropsProjectile"), at, math::identity());
        p->getComponent<RopeGunMover>()->_stop = true;
        Rope* r = p->getComponent<Rope>();
        r->onTriggerEnter(*firstContact);
        return r;
    }

    // Active objects of a pool category (the effects placed so far and still showing).
    int activeEffects(ObjectPoolerInfo::ObjectType type) const {
        int n = 0;
        for (auto& o : GX_ObjectPooler::Instance->objectedPooled[type])
            if (o && o->activeSelf()) ++n;
        return n;
    }

    // A loose box with a parent (bodies without one are not pushed by blasts).
    RigidBody* looseBox(const std::string& name, const Vec3& at, Transform* parent = nullptr) {
        GameObject* holder = parent ? nullptr : createObject(name + " Holder");
        GameObject* box = createObject(name, parent ? parent : holder->transform());
        box->transform()->setPosition(at);
        box->addComponent<BoxCollider>()->size = Vec3(0.5f);
        auto* body = box->addComponent<RigidBody>();
        body->useGravity = false;
        return body;
    }

    Collider* firstContact = nullptr;

private:
    void addPoolCategory(ObjectPoolerInfo::ObjectType type, const std::string& name, const std::string& blastFields) {
        std::string err;
        const std::string text = R"({"name": ")" + name + R"(", "active": false, "children": [
            {"name": "Blast", "components": [{"type": "Explotion", "fields": )" + blastFields + "}]}]}";
        TemplateRef t = Resources::templateFromString(name, text, err);
        ASSERT_TRUE(t) << err;
        GX_ObjectPooler* pool = GX_ObjectPooler::Instance.get();
        ObjectPoolerInfo info;
        info.type = type;
        info.blueprint = t;
        info.parent = pool->transform();
        pool->objects.push_back(info);
        pool->objectedPooled[type];
    }
};

} // namespace rr::test
