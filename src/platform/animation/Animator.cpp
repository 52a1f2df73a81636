/*
 * Plays keyframed clips on transforms through a small state machine. Each frame the system steps
 * the enabled animators: pending triggers and then bools may enter another state, time advances,
 * and the state's clip is sampled onto its targets. Entering a state records the targets' present
 * values, so that applying the clip can blend from them while the fade runs. States and clips are
 * found by name at each use. The registrations at the end expose the authored fields and leave the
 * run-time ones out.
 */
#include "platform/animation/Animator.h"

#include "platform/core/GameObject.h"
#include "platform/scenefile/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace rr {

Vec3 AnimationCurve::sample(float t) const {
    // Outside the keyed range the nearest end key holds, and a curve without keys gives zero.
    if (keys.empty()) return Vec3(0);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The binary search needs the keys in ascending time. The two returns above ensure that a key
    // exists on both sides of t.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const TransformKey& k) { return v < k.time; });
    const TransformKey& b = *it;
    const TransformKey& a = *(it - 1);
    const float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1.0f;
    // With keys at 0 and 2 seconds, t = 0.5 gives u = 0.25, eased to 0.0625 * 2.5 = 0.156.
    u = u * u * (3 - 2 * u); // eased between keys: no visible corners at every key
    return math::lerp(a.value, b.value, u);
}

// A positive authored length wins; otherwise the latest last key among the curves sets it. A clip
// with neither gives 0, which step treats as having no end.
float AnimationClip::duration() const {
    if (length > 0) return length;
    float d = 0;
    for (const AnimationCurve& c : curves)
        if (!c.keys.empty()) d = std::max(d, c.keys.back().time);
    return d;
}

const AnimatorState* Animator::findState(std::string_view name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

AnimatorState* Animator::findTriggered(std::string_view trigger) {
    // States without a trigger hold an empty string, so an empty name would otherwise match the
    // first of them.
    if (trigger.empty()) return nullptr;
    for (AnimatorState& s : states)
        if (s.trigger == trigger) return &s;
    return nullptr;
}

const std::string& Animator::currentState() const {
    // Static because the result is returned by reference, also when no state is current.
    static const std::string none;
    return current_ >= 0 && current_ < static_cast<int>(states.size()) ? states[static_cast<std::size_t>(current_)].name
                                                                        : none;
}

const AnimationClip* Animator::findClip(const std::string& name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

Transform* Animator::target(AnimationCurve& curve) {
    // Found again only once the one found is gone (a path that finds nothing is looked up on
    // each use, as its object may come later).
    if (Transform* kept = curve.target.get()) return kept;
    // An empty path means the animator's own object.
    Transform* t = curve.path.empty() ? transform() : transform()->find(curve.path);
    curve.target = t;
    return t;
}

// A trigger is kept on the state it enters, with the order it was set in: the earliest set
// enters first. A trigger no state listens to changes nothing, so it is not kept.
void Animator::setTrigger(const std::string& name) {
    // Zero means not pending, so the count starts at 1. Setting a pending trigger again keeps its
    // place in the order.
    if (AnimatorState* s = findTriggered(name); s && s->triggerSetAs == 0) s->triggerSetAs = ++triggersSet_;
}
void Animator::resetTrigger(const std::string& name) {
    if (AnimatorState* s = findTriggered(name)) s->triggerSetAs = 0;
}

void Animator::setBool(const std::string& name, bool value) { bools_[name] = value; }
bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

// Takes effect at once, restarts the state if it is already current, and ignores unknown names.
void Animator::play(const std::string& name) {
    if (const AnimatorState* s = findState(name)) enter(*s);
}

float Animator::normalizedTime() const {
    const AnimatorState* s = findState(currentState());
    const AnimationClip* c = s ? findClip(s->clip) : nullptr;
    const float d = c ? c->duration() : 0.0f;
    // Without a state, clip or duration this reads 1, as if finished.
    return d > 0 ? time_ / d : 1.0f;
}

void Animator::enter(const AnimatorState& s) {
    // Remember the pose the new clip will touch, to fade from it: each curve keeps its target's
    // value, marked with this entry (the marks of earlier entries no longer count).
    ++entries_;
    fadeLength_ = s.fade;
    fadeTime_ = 0;
    if (const AnimationClip* found = findClip(s.clip); found && s.fade > 0) {
        // The lookup returns a const pointer; its offset gives the writable clip, as the fade
        // marks are stored in the curves.
        AnimationClip& c = clips[static_cast<std::size_t>(found - clips.data())];
        for (AnimationCurve& curve : c.curves) {
            // Root motion adds movement instead of setting a position, so there is nothing to fade
            // from.
            if (curve.path.empty() && curve.property == AnimatedProperty::Position && applyRootMotion) continue;
            Transform* t = target(curve);
            if (!t) continue;
            curve.fadeFrom = curve.property == AnimatedProperty::Position ? t->localPosition()
                           : curve.property == AnimatedProperty::Scale  ? t->localScale()
                                                                        : t->localEulerAngles();
            curve.fadeEntry = entries_;
        }
    }
    const AnimatorState* first = findState(s.name);
    current_ = first ? static_cast<int>(first - states.data()) : -1;
    time_ = 0;
    // Listeners run with the new state already current. If one calls play, the apply below poses
    // the state it chose.
    stateEntered.invoke(currentState());
    // Poses the object without waiting for the next step. With a fade the weight is 0 here, so the
    // recorded pose stays.
    apply(false, 0);
}

void Animator::apply(bool rootDelta, float previousTime) {
    const AnimatorState* s = findState(currentState());
    const AnimationClip* found = s ? findClip(s->clip) : nullptr;
    if (!found) return;
    AnimationClip* clip = &clips[static_cast<std::size_t>(found - clips.data())];
    // With a fade of 0.2 s, 0.05 s after entry the clip weighs 0.25 and the recorded pose 0.75.
    const float w = fadeLength_ > 0 ? math::clamp01(fadeTime_ / fadeLength_) : 1.0f;
    for (AnimationCurve& curve : clip->curves) {
        Transform* t = target(curve);
        if (!t) continue;
        if (curve.path.empty() && curve.property == AnimatedProperty::Position && applyRootMotion) {
            if (!rootDelta) continue;
            // Root motion: the clip's movement since last frame, turned with the object.
            Vec3 delta = curve.sample(time_) - curve.sample(previousTime);
            // For a 1 s clip going from 0.9 to 0.1, this adds the movement from 0.9 to 1 and that
            // from 0 to 0.1. Plain subtraction would throw the object back by nearly a whole loop.
            if (time_ < previousTime) // wrapped around a loop
                delta = curve.sample(clip->duration()) - curve.sample(previousTime) + curve.sample(time_) - curve.sample(0);
            t->setPosition(t->position() + t->rotation() * delta);
            continue;
        }
        const Vec3 v = curve.sample(time_);
        // A curve whose target was missing on entry has no mark of this entry, so it takes the
        // clip's value at once.
        const Vec3* from = w < 1 && curve.fadeEntry == entries_ ? &curve.fadeFrom : nullptr;
        switch (curve.property) {
        case AnimatedProperty::Position: t->setLocalPosition(from ? math::lerp(*from, v, w) : v); break;
        case AnimatedProperty::Scale: t->setLocalScale(from ? math::lerp(*from, v, w) : v); break;
        case AnimatedProperty::Rotation:
            // Keys are interpolated as Euler components, but the fade blends whole rotations.
            t->setLocalRotation(from ? math::slerp(math::euler(*from), math::euler(v), w) : math::euler(v));
            break;
        }
    }
}

void Animator::step(float dt) {
    // Triggers first (the one set earliest), then bools.
    AnimatorState* triggered = nullptr;
    // One trigger is used per step; later ones stay pending for the following steps.
    for (AnimatorState& s : states)
        if (s.triggerSetAs != 0 && (!triggered || s.triggerSetAs < triggered->triggerSetAs)) triggered = &s;
    if (triggered) {
        // Cleared before entering, so a listener that sets the same trigger again is not
        // overruled.
        triggered->triggerSetAs = 0;
        enter(*triggered);
    }
    // The first matching state in list order wins, even over a state just triggered. A bool never
    // set counts as false, and the name check keeps the current state from restarting every frame.
    for (const AnimatorState& s : states)
        if (!s.boolName.empty() && getBool(s.boolName) == s.boolValue && currentState() != s.name) {
            enter(s);
            break;
        }

    const AnimatorState* s = findState(currentState());
    if (!s) return;
    const AnimationClip* clip = findClip(s->clip);
    const float previous = time_;
    time_ += dt * speed * s->speed;
    // The fade runs on plain dt, so its length does not change with the playback speeds.
    fadeTime_ += dt;
    const float d = clip ? clip->duration() : 0.0f;
    if (d > 0 && time_ >= d) {
        if (s->loop) {
            // A 1.5 s loop that reaches 1.7 continues at 0.2.
            time_ = std::fmod(time_, d);
        } else {
            time_ = d;
            // The last pose and the remaining root motion are applied before the next state takes
            // over. Without a next state, the clip holds its end.
            apply(true, previous);
            if (!s->next.empty())
                if (const AnimatorState* n = findState(s->next)) enter(*n);
            return;
        }
    }
    apply(true, previous);
}

Animator::Animator() {
    if (Runtime::exists()) AnimatorSystem::get().expect();
}

Animator::~Animator() {
    if (!Runtime::exists()) return;
    if (AnimatorSystem* sys = Runtime::get().findSystem<AnimatorSystem>()) sys->animators.forget();
}

// Triggers set while disabled are still pending and fire on the first step. If the default state
// is not found, the previous state and its time remain.
void Animator::onEnable() {
    AnimatorSystem::get().animators.add(this, slot_);
    // Enabling starts over from the default state, as a door swings each time it is switched on.
    if (const AnimatorState* s = findState(defaultState)) enter(*s);
}

void Animator::onDisable() {
    if (AnimatorSystem* sys = AnimatorSystem::find()) sys->animators.remove(slot_);
}

void AnimatorSystem::expect() {
    animators.expect();
    stepping_.reserve(animators.room());
}

void AnimatorSystem::frameUpdate(float dt) {
    // Steps run listeners that may enable or disable animators, so the walk uses a copy. The check
    // below skips those switched off earlier in the same frame.
    stepping_.assign(animators.items().begin(), animators.items().end());
    for (Animator* a : stepping_)
        if (a->alive() && a->isActiveAndEnabled()) a->step(dt);
}

RR_REGISTER_ENUM(AnimatedProperty, {{"Position", 0}, {"Rotation", 1}, {"Scale", 2}});
RR_REGISTER_RECORD(TransformKey, t) {
    t.field("time", &TransformKey::time);
    t.field("value", &TransformKey::value);
}
RR_REGISTER_RECORD(AnimationCurve, t) {
    t.field("path", &AnimationCurve::path);
    t.field("property", &AnimationCurve::property);
    t.field("keys", &AnimationCurve::keys);
}
RR_REGISTER_RECORD(AnimationClip, t) {
    t.field("name", &AnimationClip::name);
    t.field("length", &AnimationClip::length);
    t.field("curves", &AnimationClip::curves);
}
RR_REGISTER_RECORD(AnimatorState, t) {
    t.field("name", &AnimatorState::name);
    t.field("clip", &AnimatorState::clip);
    t.field("speed", &AnimatorState::speed);
    t.field("loop", &AnimatorState::loop);
    t.field("trigger", &AnimatorState::trigger);
    t.field("boolName", &AnimatorState::boolName);
    t.field("boolValue", &AnimatorState::boolValue);
    t.field("next", &AnimatorState::next);
    t.field("fade", &AnimatorState::fade);
}
RR_REGISTER_COMPONENT(Animator, t) {
    t.field("clips", &Animator::clips);
    t.field("states", &Animator::states);
    t.field("defaultState", &Animator::defaultState);
    t.field("applyRootMotion", &Animator::applyRootMotion);
    t.field("speed", &Animator::speed);
    t.action("SetTrigger", &Animator::setTrigger);
}

} // namespace rr
