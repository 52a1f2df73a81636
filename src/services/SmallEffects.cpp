/*
 * Gives level and effect objects small behaviours of their own: spins, a time-scale switch,
 * animator and event hooks, an end marker and a furniture-clearing trigger. The components share
 * no state with one another. Those that depend on something else look it up in awake, start or
 * update, and do nothing or log a warning when it is absent. The registrations at the end expose
 * fields and actions by name.
 */
#include "services/SmallEffects.h"

#include "level/GX_LevelInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Time.h"
#include "props/GX_Furniture.h"
#include "weapon/GunMovement.h"

namespace rr {

// ---------------------------------------------------------------------------------------------

void GX_Particle::start() {
    const GX_LevelInfo* info = GX_LevelInfo::instance.get();
    if (!info || !info->lastPoint) {
        log::warningOn(gameObject(), "the finish particle finds no level end point");
        return;
    }
    transform()->setLocalPosition(info->lastPoint->position() + Vec3(0, kHeight, 0));
}

// ---------------------------------------------------------------------------------------------

float Rotator::evaluate(float t) const {
    // Keys are taken to be in ascending time order. An empty curve gives 0, which leaves the yaw
    // as it is.
    if (curve.empty()) return 0;
    if (t <= curve.front().time) return curve.front().value;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const CurveKey& a = curve[i - 1];
        const CurveKey& b = curve[i];
        // The first key at or past t closes the segment, and t is already beyond a. With keys (0,
        // 0) and (2, 10), t = 0.5 gives 0 + 10 * 0.5 / 2 = 2.5. Where two keys share a time, the
        // earlier one answers at that exact time and the later one just after it.
        if (t <= b.time) {
            const float span = b.time - a.time;
            return span <= 0 ? b.value : a.value + (b.value - a.value) * (t - a.time) / span;
        }
    }
    return curve.back().value;
}

void Rotator::update() {
    time += Time::deltaTime();
    // The curve value is added to the current yaw once per update without deltaTime: a value of 2
    // at speed 1.5 turns 3 degrees per frame.
    const float yaw = transform()->eulerAngles().y;
    transform()->setRotation(math::euler(0, yaw + evaluate(time) * speed, 0));
}

void RotatorD::awake() { MyTransform = transform(); }
// Enabling starts the spin whatever Rotate held before; clearing Rotate afterwards pauses it until
// it is set again or the component is re-enabled.
void RotatorD::onEnable() { Rotate = true; }
void RotatorD::lateUpdate() {
    if (Rotate && MyTransform) MyTransform->rotate(Vec3(0, 1, 0), rotateSpeed * Time::deltaTime());
}

void RotateThis::update() { transform()->rotate(Vec3(0, -1, 0), rotateSpeed * Time::deltaTime()); }

void StaticRotate::awake() { MyTransform = transform(); }
void StaticRotate::update() {
    if (MyTransform) MyTransform->rotate(Vec3(0, 1, 0), speed * Time::deltaTime());
}

void SlowmoToggler::Slowmo(bool slowmo) { Time::setTimeScale(slowmo ? kSlowScale : 1.0f); }

// ---------------------------------------------------------------------------------------------

void AnimationSetBool::awake() {
    animator = gameObject()->getComponent<Animator>();
    if (Animator* a = animator.get()) token_ = a->stateEntered.add(this, &AnimationSetBool::OnStateEnter);
    else log::warningOn(gameObject(), "AnimationSetBool has no animator beside it");
}

// Drops the subscription made in awake, so an animator that outlives this component does not call
// into it.
void AnimationSetBool::onDestroy() {
    if (Animator* a = animator.get()) a->stateEntered.unsubscribe(token_);
}

void AnimationSetBool::OnStateEnter(const std::string& state) {
    if (!stateName.empty() && state != stateName) return;
    if (Animator* a = animator.get()) a->setBool(m_boolName, false);
}

void GX_AnimationAgent::DoEvent() {
    if (animationEvent.isSet()) animationEvent.invoke();
}

// ---------------------------------------------------------------------------------------------

void GX_EndState::update() {
    if (!movement || !movement->gameObject()->activeInHierarchy()) movement = findObjectOfType<GunMovement>();
    GunMovement* rig = movement.get();
    // Using >= lets the marker fire even when the rig is first seen past positionIndex.
    if (rig && rig->i >= positionIndex && rig->move && !cameraFocused) {
        rig->LookAtMe(gameObject(), kLookSeconds);
        canSee = true;
    }
    if (canSee) {
        startSequence(RemoveSoon());
        canSee = false;
    }
}

Sequence GX_EndState::RemoveSoon() {
    co_await wait(seeTime);
    // Removes the component alone; the marker object stays in the level.
    destroy(this);
}

// ---------------------------------------------------------------------------------------------

void GX_RoomCleaner::awake() {
    BoxCollider* box = gameObject()->getComponent<BoxCollider>();
    if (!box) {
        log::warningOn(gameObject(), "the room cleaner has no box collider");
        return;
    }
    // onTriggerEnter needs a trigger collider. The box keeps its own x and z size; its height
    // alone is set here.
    box->isTrigger = true;
    box->size.y = kHeight;
}

bool GX_RoomCleaner::isFurniture(const GameObject* go) { return go && go->getComponent<GX_Furniture>(); }

// The furniture component must sit on the same object as the collider that enters; parents are not
// searched.
void GX_RoomCleaner::onTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (isFurniture(go)) destroy(go);
}

RR_REGISTER_COMPONENT(GX_Particle, t) { (void)t; }
RR_REGISTER_RECORD(CurveKey, t) {
    t.field("time", &CurveKey::time);
    t.field("value", &CurveKey::value);
}
RR_REGISTER_COMPONENT(Rotator, t) {
    t.field("curve", &Rotator::curve);
    t.field("speed", &Rotator::speed);
    t.field("time", &Rotator::time);
}
RR_REGISTER_COMPONENT(RotatorD, t) {
    t.field("rotateSpeed", &RotatorD::rotateSpeed);
    t.field("Rotate", &RotatorD::Rotate);
}
RR_REGISTER_COMPONENT(RotateThis, t) { t.field("rotateSpeed", &RotateThis::rotateSpeed); }
RR_REGISTER_COMPONENT(StaticRotate, t) { t.field("speed", &StaticRotate::speed); }
RR_REGISTER_COMPONENT(SlowmoToggler, t) { t.action("Slowmo", &SlowmoToggler::Slowmo); }
RR_REGISTER_COMPONENT(AnimationSetBool, t) {
    t.field("m_boolName", &AnimationSetBool::m_boolName);
    t.field("stateName", &AnimationSetBool::stateName);
}
RR_REGISTER_COMPONENT(GX_AnimationAgent, t) {
    t.field("animationEvent", &GX_AnimationAgent::animationEvent);
    t.action("DoEvent", &GX_AnimationAgent::DoEvent);
}
RR_REGISTER_COMPONENT(GX_EndState, t) {
    t.field("seeTime", &GX_EndState::seeTime);
    t.field("positionIndex", &GX_EndState::positionIndex);
    t.field("movement", &GX_EndState::movement);
    t.field("cameraFocused", &GX_EndState::cameraFocused);
}
RR_REGISTER_COMPONENT(GX_RoomCleaner, t) { (void)t; }

} // namespace rr
