// Faces, emotes and feet: a gesture draws a material once per change; bubbles pop above the
// character; a foot coming down on the ground after a flight tells the ragdoll it has landed.

#include "game/support/CombatFixture.h"

#include "enemies/ChangeFace.h"
#include "enemies/EmoteController.h"
#include "enemies/FeetContact.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/render/MeshRenderer.h"
#include "services/GX_ObjectPooler.h"

namespace rr::test {
namespace {

// Exercises three small components on their own: the face that swaps materials, the emote that
// takes a bubble from the pool and the foot that reports a landing. Faces and emotes sit on a bare
// head object, while the foot needs a spawned enemy because it acts on that enemy's ragdoll.
// Contacts and gestures are passed in by direct calls, and their results are read from the
// renderer, the pool and the ragdoll's flags.
class FacesTest : public CombatFixture {};

TEST_F(FacesTest, AGestureDrawsAmongItsMaterialsOnlyWhenItChanges) {
    GameObject* head = createObject("Head");
    auto* face = head->addComponent<MeshRenderer>();
    auto* change = head->addComponent<ChangeFace>();
    change->faceMeshRenderer = face;
    auto material = [](const char* name) {
        auto m = std::make_shared<Material>();
        m->name = name;
        return m;
    };
    // One normal face, three angry ones to draw from and none for Sad, which covers the fixed, the
    // random and the empty choice.
    change->faceList = {{FaceGesture::Normal, material("normal")},
                        {FaceGesture::Angry, material("angry 1")},
                        {FaceGesture::Angry, material("angry 2")},
                        {FaceGesture::Angry, material("angry 3")}};
    frames(1);
    ASSERT_NE(face->sharedMaterial(), nullptr);
    EXPECT_EQ(face->sharedMaterial()->name, "normal") << "the normal face is applied at level start";
    std::set<std::string> seen;
    // If the three faces are equally likely, the chance that 60 draws miss one of them is below
    // one in a billion.
    for (int i = 0; i < 60; ++i) {
        change->ChangeGesture(FaceGesture::Angry);
        seen.insert(face->sharedMaterial()->name);
        const std::string shown = face->sharedMaterial()->name;
        change->ChangeGesture(FaceGesture::Angry); // the same gesture again draws nothing
        EXPECT_EQ(face->sharedMaterial()->name, shown);
        // Going back to normal makes the next angry call a change again; without it there would be
        // a single draw in the whole loop.
        change->ChangeGesture(FaceGesture::Normal);
    }
    EXPECT_EQ(seen.size(), 3u) << "any one of the three angry faces";
    change->ChangeGesture(FaceGesture::Sad); // no material for it: the face stays
    EXPECT_EQ(face->sharedMaterial()->name, "normal");
    // The gesture is recorded even though no material was found, so currentGesture and the face on
    // show can differ.
    EXPECT_EQ(change->currentGesture, FaceGesture::Sad);
}

TEST_F(FacesTest, EmotesPopFromThePoolAboveTheCarrier) {
    GameObject* head = createObject("Head");
    head->transform()->setPosition({2, 1.8f, 5});
    auto* emotes = head->addComponent<EmoteController>();
    emotes->DoEmote(Emote::Nervous);
    GameObject* bubble = nullptr;
    for (auto& o : GX_ObjectPooler::Instance->objectedPooled[ObjectPoolerInfo::ObjectType::Nervous_Emote])
        if (o && o->activeSelf()) bubble = o.get();
    ASSERT_NE(bubble, nullptr);
    // The bubble appears 1.5 units above the head: 1.8 + 1.5 = 3.3.
    EXPECT_EQ(bubble->transform()->position(), Vec3(2, 3.3f, 5));
    seconds(1.6f);
    EXPECT_FALSE(bubble->activeSelf()) << "the bubble ends itself";
}

TEST_F(FacesTest, AFootLandsTheRagdollOnlyOnTheGroundAndOnlyAfterItsJump) {
    GameObject* ground = createObject("Floor");
    ground->layer = Layers::nameToLayer("Ground");
    auto* floor = ground->addComponent<BoxCollider>();
    GameObject* crate = createObject("Crate");
    auto* crateCollider = crate->addComponent<BoxCollider>();
    struct Case {
        bool inAir, isJumping;
        Collider* other;
        bool lands;
    };
    const Case cases[] = {
        {true, false, floor, true},          // back down after the jump
        {true, true, floor, false},          // still in the jump's rise
        {false, false, floor, false},        // walking: nothing to land from
        {true, false, crateCollider, false}, // not the ground
    };
    for (const Case& c : cases) {
        Enemy* e = spawn({0, 0, 0});
        frames(2);
        APRController* apr = e->apr.get();
        FeetContact* foot = part(e, partIndex(Part::RightFoot))->gameObject()->getComponent<FeetContact>();
        ASSERT_TRUE(foot && apr);
        apr->inAir = c.inAir;
        apr->isJumping = c.isJumping;
        // Cleared first, so a true value afterwards can only come from the contact.
        apr->ResetPose = false;
        Collision contact;
        contact.collider = c.other;
        foot->onCollisionEnter(contact);
        // A landing means that inAir was set and is now cleared. Testing the flag alone would
        // count the walking case, where it was false from the start.
        EXPECT_EQ(!apr->inAir && c.inAir, c.lands) << c.isJumping << " " << c.other->gameObject()->name;
        EXPECT_EQ(apr->ResetPose, c.lands);
        destroyImmediate(e->gameObject());
    }
}

} // namespace
} // namespace rr::test
