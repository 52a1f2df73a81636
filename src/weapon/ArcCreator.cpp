/*
 * Builds rings of balloon objects under this object from a template and a list of materials.
 * Create clears the old children, builds one inactive trial ring to learn whether balloons can be
 * made, then builds the kept rings afresh through buildRing and removes the trial. The creator's
 * own rotation is changed while building and ends at a fixed pose.
 */
#include "weapon/ArcCreator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/TypeRegistry.h"
#include "props/GX_Baloon.h"

#include <string>

namespace rr {

namespace {
constexpr float kFullTurn = 360;

// The balloon prop: it reacts to shots.
void addBalloonProp(GameObject* go) { go->addComponent<GX_Baloon>(); }
} // namespace

GameObject* ArcCreator::buildRing(Transform* parent, int& made) {
    made = 0;
    baloonCount = static_cast<int>(baloonMaterials.size());
    GameObject* root = createObject("Baloon Root", parent);
    GameObject* main = createObject("Baloon - Main", root->transform());
    main->addComponent<MeshRenderer>()->mesh = Mesh::primitive("sphere");
    main->addComponent<SphereCollider>();
    addBalloonProp(main);
    // Without materials or a template the root holds just the central sphere and made stays 0,
    // which Create treats as failure.
    if (baloonCount == 0 || !baloonBlueprint) return root;
    // The template's own Z scale sets the balloons' distance from the ring's axis and the roll
    // from one to the next; it is read from the first balloon made.
    float zScale = 0;
    Transform* r = root->transform();
    for (int x = 1;; ++x) {
        const float yaw = static_cast<float>(x - 1) * kFullTurn / static_cast<float>(baloonCount);
        // With 4 materials yaw runs 0, 90, 180, 270, and x = 5 reaches 360, which ends the loop.
        if (yaw >= kFullTurn) break;
        GameObject* b = instantiate(baloonBlueprint, r);
        if (!b) break;
        if (x == 1) zScale = b->transform()->localScale().z;
        r->setLocalEulerAngles(Vec3(0, yaw, static_cast<float>(x - 1) * zScale));
        b->transform()->setPosition(r->position() + r->rotation() * Vec3(0, 0, zScale));
        b->transform()->setRotation(r->rotation());
        b->name = "Baloon - " + std::to_string(x);
        MeshRenderer* renderer = b->getComponentInChildren<MeshRenderer>(true);
        // The remainder keeps the index in range and uses each material once: with 3 materials, x
        // = 1, 2, 3 picks 1, 2, 0.
        if (renderer) renderer->setSharedMaterial(baloonMaterials[static_cast<std::size_t>(x % baloonCount)]);
        b->transform()->rotate(Vec3(0, 0, 1), 90); // on its side
        addBalloonProp(renderer ? renderer->gameObject() : b);
        ++made;
    }
    return root;
}

void ArcCreator::Create() {
    // The old arc goes first, so it is gone even when the build below fails.
    DestroyArc();
    int made = 0;
    GameObject* ring = buildRing(transform(), made);
    baloonParent = ring;
    ring->setActive(false);
    if (made == 0) {
        log::errorOn(gameObject(), "Firstly, Create baloon!");
        destroyImmediate(ring);
        return;
    }
    Vec3 euler(0);
    // With angle 180 and a Y step of 10, yaw runs from 0 to 170, giving 18 rings. The Y step alone
    // ends the loop, so it must be positive.
    for (int n = 0; euler.y < angle; ++n) {
        transform()->setLocalEulerAngles(euler);
        int count = 0;
        GameObject* copy = buildRing(transform(), count);
        copy->name = "Baloon Root - " + std::to_string(n);
        copy->transform()->setLocalPosition(transform()->localPosition() + positionOffcet);
        const Vec3 e = copy->transform()->localEulerAngles();
        copy->transform()->setLocalEulerAngles(Vec3(baloonRotX, e.y, 90));
        baloonRotX += baloonRotation;
        copy->setActive(true);
        euler += baloonDistance;
    }
    destroyImmediate(ring);
    baloonParent.reset();
    transform()->setLocalEulerAngles(Vec3(0, 90, -90));
}

void ArcCreator::DestroyArc() {
    Transform* t = transform();
    // Immediate destruction shortens the child list, so counting down keeps the remaining indexes
    // valid.
    for (int i = t->childCount() - 1; i >= 0; --i) destroyImmediate(t->getChild(i)->gameObject());
}

RR_REGISTER_COMPONENT(ArcCreator, t) {
    t.field("baloonBlueprint", &ArcCreator::baloonBlueprint);
    t.field("positionOffcet", &ArcCreator::positionOffcet);
    t.field("baloonDistance", &ArcCreator::baloonDistance);
    t.field("baloonRotation", &ArcCreator::baloonRotation);
    t.field("angle", &ArcCreator::angle);
    t.field("baloonRotX", &ArcCreator::baloonRotX);
    t.field("baloonMaterials", &ArcCreator::baloonMaterials);
    t.action("Create", &ArcCreator::Create);
    t.action("DestroyArc", &ArcCreator::DestroyArc);
}

} // namespace rr
