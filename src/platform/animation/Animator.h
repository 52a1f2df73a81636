#pragma once
// Keyframed transform animation: clips of local position, rotation and scale keys per child
// path, states that play them, entered by name, by a trigger or by a bool, with a short cross
// fade; root motion moves the object itself by the clip's root movement.
//
// In a scene file:
//   {"type": "Animator", "fields": {
//     "defaultState": "Idle", "applyRootMotion": false,
//     "clips": [{"name": "Fire0", "length": 0.2, "curves": [
//        {"path": "Recoil", "property": "Rotation", "keys": [{"time": 0, "value": [0,0,0]},
//                                                           {"time": 0.08, "value": [-30,0,0]}, ...]}]}],
//     "states": [{"name": "Idle", "clip": "Idle", "loop": true},
//                {"name": "Fire0", "clip": "Fire0", "trigger": "Fire0", "next": "Idle"}]}}

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"
#include "platform/render/RenderWorld.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

enum class AnimatedProperty { Position, Rotation, Scale };

struct TransformKey {
    float time = 0;
    Vec3 value{0}; // rotation keys are Euler degrees
};

struct AnimationCurve {
    std::string path; // child path from the animator's object; "" is the object itself
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<TransformKey> keys;
    Vec3 sample(float t) const;

    // --- Runtime state (the animator's; kept with the curve so that playing allocates nothing) ---
    Ref<Transform> target;        // the path's transform, found on first use
    Vec3 fadeFrom{0};             // the target's value as the state playing the clip was entered ...
    std::uint32_t fadeEntry = 0;  // ... in that entry of the animator (0: none)
};

struct AnimationClip {
    std::string name;
    float length = 0; // 0: the last key's time
    std::vector<AnimationCurve> curves;
    float duration() const;
};

struct AnimatorState {
    std::string name;
    std::string clip;     // a clip name; empty holds the pose
    float speed = 1.0f;
    bool loop = false;
    std::string trigger;  // setting this trigger enters the state from any state
    std::string boolName; // the bool entering it ...
    bool boolValue = true; // ... when it takes this value
    std::string next;     // entered when a non-looping clip ends
    float fade = 0.08f;   // cross fade in seconds

    // --- Runtime state ---
    std::uint32_t triggerSetAs = 0; // its trigger is set: the order it was set in (0: not set)
};

class Animator : public Component {
public:
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::string defaultState;
    // The clip's root position keys move the object through the world instead of setting it.
    bool applyRootMotion = false;
    float speed = 1.0f;
    // Raised with the state's name each time a state is entered.
    Event<const std::string&> stateEntered;

    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    // Enters a state by name at once.
    void play(const std::string& stateName);
    const std::string& currentState() const;
    bool isInState(const std::string& name) const { return currentState() == name; }
    // Time in the current state over its clip's duration (grows past 1 on loops).
    float normalizedTime() const;
    bool hasState(const std::string& name) const { return findState(name) != nullptr; }

    // Advances the animation (the animator system calls it every frame).
    void step(float dt);

    // Counted by the animators' list as made, so that switching one on finds room.
    Animator();
    ~Animator() override;
    void onEnable() override;
    void onDisable() override;

private:
    const AnimatorState* findState(std::string_view name) const;
    AnimatorState* findTriggered(std::string_view trigger);
    const AnimationClip* findClip(const std::string& name) const;
    void enter(const AnimatorState& s);
    void apply(bool rootDelta, float previousTime);
    Transform* target(AnimationCurve& curve);

    // The state entered last, by its place in `states` (the first of that name), -1 for none.
    int current_ = -1;
    float time_ = 0;
    std::uint32_t entries_ = 0;    // states entered so far (a curve's fadeEntry names one)
    std::uint32_t triggersSet_ = 0; // triggers set so far (a state's triggerSetAs names one)
    std::map<std::string, bool> bools_;
    float fadeTime_ = 0, fadeLength_ = 0;
    int slot_ = -1;
};

class AnimatorSystem final : public RuntimeSystem {
public:
    static AnimatorSystem& get() { return Runtime::get().system<AnimatorSystem>(); }
    static AnimatorSystem* find() { return Runtime::exists() ? &get() : nullptr; }
    void frameUpdate(float dt) override;
    // An animator was made: the lists keep room for every animator there is.
    void expect();
    SlotList<Animator> animators;

private:
    // The animators of this frame, copied (a state-entered handler may enable or disable
    // animators) into storage kept from frame to frame.
    std::vector<Animator*> stepping_;
};

} // namespace rr
