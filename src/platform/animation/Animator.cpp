#include "platform/animation/Animator.h"

#include "platform/core/GameObject.h"
#include "platform/scenefile/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace rr {

Vec3 AnimationCurve::sample(float t) const {
    if (keys.empty()) return Vec3(0);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const TransformKey& k) { return v < k.time; });
    const TransformKey& b = *it;
    const TransformKey& a = *(it - 1);
    const float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1.0f;
    u = u * u * (3 - 2 * u); // eased between keys: no visible corners at every key
    return math::lerp(a.value, b.value, u);
}

float AnimationClip::duration() const {
    if (length > 0) return length;
    float d = 0;
    for (const AnimationCurve& c : curves)
        if (!c.keys.empty()) d = std::max(d, c.keys.back().time);
    return d;
}

const AnimatorState* Animator::findState(const std::string& name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationClip* Animator::findClip(const std::string& name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

Transform* Animator::target(const std::string& path) {
    auto it = targets_.find(path);
    if (it != targets_.end() && it->second) return it->second.get();
    Transform* t = path.empty() ? transform() : transform()->find(path);
    targets_[path] = t;
    return t;
}

void Animator::setTrigger(const std::string& name) {
    if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end()) triggers_.push_back(name);
}
void Animator::resetTrigger(const std::string& name) { std::erase(triggers_, name); }

void Animator::setBool(const std::string& name, bool value) { bools_[name] = value; }
bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::play(const std::string& name) {
    if (const AnimatorState* s = findState(name)) enter(*s);
}

float Animator::normalizedTime() const {
    const AnimatorState* s = findState(current_);
    const AnimationClip* c = s ? findClip(s->clip) : nullptr;
    const float d = c ? c->duration() : 0.0f;
    return d > 0 ? time_ / d : 1.0f;
}

void Animator::enter(const AnimatorState& s) {
    // Remember the pose the new clip will touch, to fade from it.
    fadeFrom_.clear();
    fadeLength_ = s.fade;
    fadeTime_ = 0;
    if (const AnimationClip* c = findClip(s.clip); c && s.fade > 0)
        for (const AnimationCurve& curve : c->curves) {
            if (curve.path.empty() && curve.property == AnimatedProperty::Position && applyRootMotion) continue;
            Transform* t = target(curve.path);
            if (!t) continue;
            const Vec3 v = curve.property == AnimatedProperty::Position ? t->localPosition()
                         : curve.property == AnimatedProperty::Scale  ? t->localScale()
                                                                      : t->localEulerAngles();
            fadeFrom_.push_back({t, curve.property, v});
        }
    current_ = s.name;
    time_ = 0;
    stateEntered.invoke(current_);
    apply(false, 0);
}

void Animator::apply(bool rootDelta, float previousTime) {
    const AnimatorState* s = findState(current_);
    const AnimationClip* clip = s ? findClip(s->clip) : nullptr;
    if (!clip) return;
    const float w = fadeLength_ > 0 ? math::clamp01(fadeTime_ / fadeLength_) : 1.0f;
    for (const AnimationCurve& curve : clip->curves) {
        Transform* t = target(curve.path);
        if (!t) continue;
        if (curve.path.empty() && curve.property == AnimatedProperty::Position && applyRootMotion) {
            if (!rootDelta) continue;
            // Root motion: the clip's movement since last frame, turned with the object.
            Vec3 delta = curve.sample(time_) - curve.sample(previousTime);
            if (time_ < previousTime) // wrapped around a loop
                delta = curve.sample(clip->duration()) - curve.sample(previousTime) + curve.sample(time_) - curve.sample(0);
            t->setPosition(t->position() + t->rotation() * delta);
            continue;
        }
        const Vec3 v = curve.sample(time_);
        const FadeFrom* from = nullptr;
        if (w < 1)
            for (const FadeFrom& f : fadeFrom_)
                if (f.target.get() == t && f.property == curve.property) {
                    from = &f;
                    break;
                }
        switch (curve.property) {
        case AnimatedProperty::Position: t->setLocalPosition(from ? math::lerp(from->value, v, w) : v); break;
        case AnimatedProperty::Scale: t->setLocalScale(from ? math::lerp(from->value, v, w) : v); break;
        case AnimatedProperty::Rotation:
            t->setLocalRotation(from ? math::slerp(math::euler(from->value), math::euler(v), w) : math::euler(v));
            break;
        }
    }
}

void Animator::step(float dt) {
    // Triggers first (in the order they were set), then bools.
    for (auto it = triggers_.begin(); it != triggers_.end();) {
        const AnimatorState* target = nullptr;
        for (const AnimatorState& s : states)
            if (!s.trigger.empty() && s.trigger == *it) {
                target = &s;
                break;
            }
        if (target) {
            it = triggers_.erase(it);
            enter(*target);
            break;
        }
        ++it;
    }
    for (const AnimatorState& s : states)
        if (!s.boolName.empty() && getBool(s.boolName) == s.boolValue && current_ != s.name) {
            enter(s);
            break;
        }

    const AnimatorState* s = findState(current_);
    if (!s) return;
    const AnimationClip* clip = findClip(s->clip);
    const float previous = time_;
    time_ += dt * speed * s->speed;
    fadeTime_ += dt;
    const float d = clip ? clip->duration() : 0.0f;
    if (d > 0 && time_ >= d) {
        if (s->loop) {
            time_ = std::fmod(time_, d);
        } else {
            time_ = d;
            apply(true, previous);
            if (!s->next.empty())
                if (const AnimatorState* n = findState(s->next)) enter(*n);
            return;
        }
    }
    apply(true, previous);
}

void Animator::onEnable() {
    AnimatorSystem::get().animators.add(this, slot_);
    // Enabling starts over from the default state, as a door swings each time it is switched on.
    if (const AnimatorState* s = findState(defaultState)) enter(*s);
}

void Animator::onDisable() {
    if (AnimatorSystem* sys = AnimatorSystem::find()) sys->animators.remove(slot_);
}

void AnimatorSystem::frameUpdate(float dt) {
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
