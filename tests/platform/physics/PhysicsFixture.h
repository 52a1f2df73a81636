#pragma once
// Shared set-up of the physics tests: a fresh runtime, one physics step per frame, and small
// builders for bodies and colliders.

#include "support/RuntimeFixture.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

#include <string>
#include <vector>

namespace rr::test {

class PhysicsTest : public RuntimeFixture {
protected:
    static constexpr float kStep = 0.02f;

    // n frames of exactly one physics step each.
    void steps(int n) { frames(n, kStep); }

    // A box; with mass > 0 it gets a dynamic body.
    GameObject* box(const std::string& name, const Vec3& position, const Vec3& size, float mass = 0,
                    Transform* parent = nullptr) {
        GameObject* go = createObject(name, parent);
        go->transform()->setPosition(position);
        go->addComponent<BoxCollider>()->size = size;
        if (mass > 0) go->addComponent<RigidBody>()->mass = mass;
        return go;
    }
    GameObject* sphere(const std::string& name, const Vec3& position, float radius, float mass = 0) {
        GameObject* go = createObject(name);
        go->transform()->setPosition(position);
        go->addComponent<SphereCollider>()->radius = radius;
        if (mass > 0) go->addComponent<RigidBody>()->mass = mass;
        return go;
    }
    // A static floor whose top is at y = 0.
    GameObject* floor(int layer = 0) {
        GameObject* go = box("Floor", Vec3(0, -0.5f, 0), Vec3(100, 1, 100));
        go->layer = layer;
        return go;
    }
    static RigidBody* bodyOf(GameObject* go) { return go->getComponent<RigidBody>(); }
};

// Writes down every physics hook it receives.
class HookLog : public Component {
public:
    struct Entry {
        std::string hook;  // "enter", "exit", "collision"
        std::string other; // the other collider's object
        Collision collision;
    };
    std::vector<Entry> entries;

    void onTriggerEnter(Collider& other) override { entries.push_back({"enter", other.gameObject()->name, {}}); }
    void onTriggerExit(Collider& other) override { entries.push_back({"exit", other.gameObject()->name, {}}); }
    void onCollisionEnter(const Collision& c) override { entries.push_back({"collision", c.gameObject()->name, c}); }

    int count(const std::string& hook, const std::string& other = "") const {
        int n = 0;
        for (const Entry& e : entries)
            if (e.hook == hook && (other.empty() || e.other == other)) ++n;
        return n;
    }
};

} // namespace rr::test
