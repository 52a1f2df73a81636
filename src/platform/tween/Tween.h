#pragma once
// Tweens: values driven from their start to an end over a duration, with eases, loops, ids,
// completion callbacks and sequences. Driven by scaled time (a time scale of 0 holds them)
// unless marked unscaled.
//
//   tween::scale(panel->transform(), Vec3(1.1f), 0.1f).setLoops(2, LoopType::Yoyo).setEase(Ease::InOutExpo);
//   tween::to(this, [this] { return power; }, [this](float v) { power = v; }, 20.0f, 0.1f).setId(23);
//
// Every tween names a target object; when the target is destroyed the tween ends quietly
// (no callbacks), so setters may safely capture the component that started them.

#include "platform/core/InlineFunction.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace rr {

class Transform;

enum class LoopType { Restart, Yoyo, Incremental };

constexpr int kNoTweenId = INT32_MIN;

class TweenEngine;

// A tween's callbacks and value drivers are kept in the tween itself: tweens are started all
// through play (coins, bars, fades), and closures in std::function would be allocated.
using TweenCallback = InlineFunction<void(), 48>;
using TweenDrive = InlineFunction<void(bool, float), 64>;

// A weak handle to a tween; every call is ignored once the tween has ended.
class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle& setEase(Ease ease);
    // count: total number of loops, -1 endless. Yoyo plays every second loop backwards.
    TweenHandle& setLoops(int count, LoopType type = LoopType::Restart);
    TweenHandle& setId(int id);
    TweenHandle& setDelay(float seconds);
    // Runs on unscaled time (menus while paused).
    TweenHandle& setUnscaled(bool unscaled = true);
    TweenHandle& onComplete(TweenCallback fn);
    TweenHandle& onStepComplete(TweenCallback fn);
    TweenHandle& onUpdate(TweenCallback fn);

    bool isActive() const;
    bool isPlaying() const;
    void pause();
    void play();
    // Ends the tween; with complete it first jumps to its end and runs its completion callback.
    void kill(bool complete = false);
    // Duration of one loop.
    float duration() const;

    std::uint32_t index() const { return index_; }
    std::uint32_t generation() const { return generation_; }

private:
    friend class TweenEngine;
    friend class TweenSequence;
    TweenHandle(std::uint32_t i, std::uint32_t g) : index_(i), generation_(g) {}
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// A timeline of tweens and callbacks. Tweens added to a sequence are driven by it only.
class TweenSequence {
public:
    TweenSequence() = default;
    // Adds at the end of the sequence.
    TweenSequence& append(TweenHandle t);
    // Adds at the start time of the last appended item, running alongside it.
    TweenSequence& join(TweenHandle t);
    // Adds at an absolute time in the sequence.
    TweenSequence& insert(float atTime, TweenHandle t);
    TweenSequence& appendInterval(float seconds);
    TweenSequence& appendCallback(TweenCallback fn);
    TweenSequence& insertCallback(float atTime, TweenCallback fn);
    TweenHandle handle() const { return handle_; }
    operator TweenHandle() const { return handle_; }

    // Shortcuts to the handle.
    TweenSequence& setLoops(int count, LoopType type = LoopType::Restart) {
        handle_.setLoops(count, type);
        return *this;
    }
    TweenSequence& setId(int id) {
        handle_.setId(id);
        return *this;
    }
    TweenSequence& setUnscaled(bool u = true) {
        handle_.setUnscaled(u);
        return *this;
    }
    TweenSequence& onComplete(TweenCallback fn) {
        handle_.onComplete(std::move(fn));
        return *this;
    }

private:
    friend class TweenEngine;
    explicit TweenSequence(TweenHandle h) : handle_(h) {}
    TweenHandle handle_;
};

class TweenEngine {
public:
    TweenEngine();
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // `drive(capture, p)`: with capture true read the start value; otherwise apply progress p
    // (eased, may overshoot 0..1; p + k for the k-th incremental loop).
    TweenHandle create(Object* target, float duration, TweenDrive drive);
    // The transform tweens, kept inline in the tween rather than in a closure: the gun's recoil
    // and bob and every scale-in make one in play, and a closure that size would be allocated.
    enum class Channel : std::uint8_t { None, Position, LocalPosition, LocalPositionX, LocalPositionY, LocalPositionZ, Rotation, LocalRotation, LocalScale };
    TweenHandle createTransform(Transform* t, Channel channel, const Vec3& endVector, const Quat& endRotation, float duration);
    TweenSequence createSequence(Object* target);

    void update(float scaledDelta, float unscaledDelta);
    // Returns how many tweens were affected.
    int kill(int id, bool complete = false);
    int killTarget(const Object* target, bool complete = false);
    void killAll(bool complete = false);
    int pause(int id);
    int play(int id);
    bool isTweening(int id) const;
    bool isTweening(const Object* target) const;
    std::size_t activeCount() const;

    static TweenEngine& current();

private:
    friend class TweenHandle;
    friend class TweenSequence;
    struct SeqItem {
        std::uint32_t child = UINT32_MAX; // tween index, or UINT32_MAX for a callback
        float start = 0;
        TweenCallback callback;
    };
    struct Data {
        std::uint32_t generation = 1;
        bool alive = false;
        bool hasTarget = false;
        Ref<Object> target;
        int id = kNoTweenId;
        float duration = 0;
        float delay = 0;
        float delayLeft = 0;
        float elapsed = 0; // time inside the current run (all loops), after the delay
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::Unset;
        bool unscaled = false;
        bool paused = false;
        bool started = false;
        bool inSequence = false;
        bool isSequence = false;
        int lastLoop = 0;
        TweenDrive drive;
        Channel channel = Channel::None; // when set, drives `transform` instead of `drive`
        Transform* transform = nullptr;  // the target too, so it is never used once destroyed
        Vec3 startVector{0}, endVector{0};
        Quat startRotation{1, 0, 0, 0}, endRotation{1, 0, 0, 0};
        TweenCallback onComplete, onStepComplete, onUpdate;
        std::vector<SeqItem> items;
        float seqLastStart = 0;
        float seqCallbackCursor = -1; // last sequence time whose callbacks ran
    };
    Data* lookup(const TweenHandle& h);
    const Data* lookup(const TweenHandle& h) const;
    std::uint32_t allocate();
    // A fresh active tween slot on `target` lasting `duration`; its index goes to `index`.
    Data& begin(Object* target, float duration, std::uint32_t& index);
    void release(std::uint32_t index);
    // Moves tween `d` to time `t` (after its delay); returns true when it has finished.
    bool advanceTo(Data& d, float t);
    void applyAt(Data& d, float t);
    static void drive(Data& d, bool capture, float p);
    void finish(std::uint32_t index, bool complete, bool callbacks);
    bool targetGone(const Data& d) const;

    // A sequence's item list comes from `itemLists_` and goes back there when the sequence
    // ends, so building one (coin flights, button pulses, the finish screen) takes no memory.
    void takeItemList(std::vector<SeqItem>& items);
    void giveBackItemList(std::vector<SeqItem>& items);

    std::vector<Data> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> active_; // top-level tweens in creation order
    std::vector<std::vector<SeqItem>> itemLists_; // spare sequence item lists, emptied
    bool updating_ = false;
};

namespace tween {

namespace detail {
template <class T>
T lerpValue(const T& a, const T& b, float p) {
    return a + (b - a) * p;
}
template <>
inline Quat lerpValue<Quat>(const Quat& a, const Quat& b, float p) {
    return math::slerpUnclamped(a, b, p);
}
template <>
inline Color lerpValue<Color>(const Color& a, const Color& b, float p) {
    return lerp(a, b, p);
}
template <>
inline int lerpValue<int>(const int& a, const int& b, float p) {
    return static_cast<int>(std::lround(static_cast<float>(a) + static_cast<float>(b - a) * p));
}
} // namespace detail

// Tweens any value through a getter and a setter.
template <class T, class Get, class Set>
TweenHandle to(Object* target, Get getter, Set setter, T end, float duration) {
    T start{};
    return TweenEngine::current().create(
        target, duration, [getter = std::move(getter), setter = std::move(setter), start, end](bool capture, float p) mutable {
            if (capture)
                start = getter();
            else
                setter(detail::lerpValue<T>(start, end, p));
        });
}

TweenHandle move(Transform* t, const Vec3& end, float duration);
TweenHandle localMove(Transform* t, const Vec3& end, float duration);
// One axis of the local position (0 x, 1 y, 2 z); the other two stay free for other tweens.
TweenHandle localMoveAxis(Transform* t, int axis, float end, float duration);
// Rotates along the shortest arc.
TweenHandle rotate(Transform* t, const Quat& end, float duration);
TweenHandle localRotate(Transform* t, const Quat& end, float duration);
TweenHandle scale(Transform* t, const Vec3& end, float duration);
inline TweenHandle scale(Transform* t, float end, float duration) { return scale(t, Vec3(end), duration); }
// Calls `fn` after `delay` seconds (a tween with no value).
TweenHandle delayedCall(Object* target, float delay, TweenCallback fn);

TweenSequence sequence(Object* target = nullptr);

int kill(int id, bool complete = false);
int kill(const Object* target, bool complete = false);
int pause(int id);
int play(int id);
bool isTweening(int id);

} // namespace tween
} // namespace rr
