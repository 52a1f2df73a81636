#pragma once
// Timed sequences: C++20 coroutines owned by the component that starts them.
//
//   Sequence Door::Swing() {
//       co_await wait(0.5f);                 // scaled seconds
//       co_await nextFrame();                // one frame
//       co_await until([this] { return open; });
//       co_await Settle();                   // another sequence, run to its end
//   }
//   startSequence(Swing());
//
// A sequence runs at once up to its first wait, then the runtime resumes it once per frame
// (after every update() and before lateUpdate()) when its wait is over. Waits never end in the
// frame they began. Sequences stop when their component's object is deactivated or destroyed,
// or by stopSequence; disabling the component leaves them running.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

// A sequence hands control straight to the one it awaits, and back when that one ends
// (symmetric transfer). The browser build's compiler (clang 14) can do that only with
// WebAssembly tail calls, which the browsers of many phones in use lack; there the hand-over is a
// plain call instead: a parent runs its child from inside its co_await, and a child that ends
// later resumes its parent from inside its final suspension. Same order of events, one level of
// stack per nesting.
#if defined(__EMSCRIPTEN__)
#define RR_SEQUENCE_PLAIN_HANDOVER 1
#else
#define RR_SEQUENCE_PLAIN_HANDOVER 0
#endif

namespace rr {

namespace detail {
// Size-class free lists for coroutine frames, so that sequences started during play do not
// reach the heap once the lists are warm.
void* allocateFrame(std::size_t size);
void freeFrame(void* p, std::size_t size);
// Tops every size class up to its spare frames (done as a scene loads and after a tree of
// objects is woken, whose sequences made ahead may have taken them).
void keepSpareFrames();
double sequenceScaledTime();
#if RR_SEQUENCE_PLAIN_HANDOVER
// Resumes `h` from a function of its own: a resume written last in an awaiter is made a tail
// call by the compiler, the very thing this build avoids.
void resumeOutOfLine(std::coroutine_handle<> h) noexcept;
#endif
double sequenceUnscaledTime();
std::uint64_t sequenceFrame();
} // namespace detail

class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind : std::uint8_t { None, Seconds, RealSeconds, NextFrame, Until, Child };

    struct promise_type {
        WaitKind kind = WaitKind::None;
        double wakeTime = 0;             // Seconds / RealSeconds
        std::uint64_t suspendFrame = 0;  // a wait never ends in the frame it began
        bool (*check)(void*) = nullptr;  // Until
        void* checkArg = nullptr;
        Handle child;                    // Child: the sequence being awaited
        Handle continuation;             // the sequence awaiting this one
#if RR_SEQUENCE_PLAIN_HANDOVER
        bool runByParent = false;        // being run from inside the parent's co_await
#endif

        Sequence get_return_object() noexcept { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
#if RR_SEQUENCE_PLAIN_HANDOVER
            void await_suspend(Handle h) noexcept {
                Handle parent = h.promise().continuation;
                // A parent that is running this sequence itself carries on when it returns.
                // Otherwise the parent resumes now; it destroys this frame on the way, so
                // nothing here may be touched after the call.
                if (parent && !h.promise().runByParent) detail::resumeOutOfLine(parent);
            }
#else
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                Handle parent = h.promise().continuation;
                if (parent) return parent;
                return std::noop_coroutine();
            }
#endif
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        static void* operator new(std::size_t size) { return detail::allocateFrame(size); }
        static void operator delete(void* p, std::size_t size) noexcept { detail::freeFrame(p, size); }

        void beginWait(WaitKind k) noexcept {
            kind = k;
            suspendFrame = detail::sequenceFrame();
        }
        // True when the wait is over and the coroutine may resume now.
        bool ready() const;
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence runs it inside the awaiting one, to its end.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
#if RR_SEQUENCE_PLAIN_HANDOVER
    // Runs the child to its first wait from here; a child that ended on the way lets the
    // parent carry on at once (false: do not suspend), as the direct hand-over does.
    bool await_suspend(Handle parent) noexcept {
        handle_.promise().continuation = parent;
        parent.promise().child = handle_;
        parent.promise().beginWait(WaitKind::Child);
        handle_.promise().runByParent = true;
        handle_.resume();
        handle_.promise().runByParent = false;
        return !handle_.done();
    }
#else
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        handle_.promise().continuation = parent;
        parent.promise().child = handle_;
        parent.promise().beginWait(WaitKind::Child);
        return handle_;
    }
#endif
    void await_resume() noexcept;

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Waits `seconds` of scaled time (a time scale of 0 holds it).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        auto& p = h.promise();
        p.beginWait(Sequence::WaitKind::Seconds);
        p.wakeTime = detail::sequenceScaledTime() + seconds;
    }
    void await_resume() const noexcept {}
};
inline WaitSeconds wait(float seconds) { return {seconds}; }

// Waits `seconds` of unscaled time (runs while the game is paused).
struct WaitRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        auto& p = h.promise();
        p.beginWait(Sequence::WaitKind::RealSeconds);
        p.wakeTime = detail::sequenceUnscaledTime() + seconds;
    }
    void await_resume() const noexcept {}
};
inline WaitRealtime waitRealtime(float seconds) { return {seconds}; }

// Waits one frame.
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().beginWait(Sequence::WaitKind::NextFrame); }
    void await_resume() const noexcept {}
};
inline WaitNextFrame nextFrame() { return {}; }

// Waits until `pred()` is true; checked once per frame, from the next frame on.
template <class Pred>
struct WaitUntil {
    Pred pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept {
        auto& p = h.promise();
        p.beginWait(Sequence::WaitKind::Until);
        p.check = [](void* self) { return static_cast<bool>(static_cast<WaitUntil*>(self)->pred()); };
        p.checkArg = this;
    }
    void await_resume() const noexcept {}
};
template <class Pred>
WaitUntil<Pred> until(Pred pred) {
    return {std::move(pred)};
}

} // namespace rr
