#include "platform/sequence/Sequence.h"

#include "platform/core/Log.h"
#include "platform/core/StateReset.h"
#include "platform/time/Time.h"

#include <exception>
#include <new>
#include <vector>

namespace rr {

namespace detail {
namespace {
// Frames are rounded up to 64-byte classes; anything above the last class goes to the heap.
constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClassCount = 64; // up to 4 KiB
struct FreeNode {
    FreeNode* next;
};
FreeNode* g_freeLists[kClassCount] = {};
int g_freeCounts[kClassCount] = {};

// Frames each class keeps spare from a scene's load on, so that a sequence started in play (a
// coin's flight, a death, a fade) finds a frame kept even when it is the first of its size:
// most frames are under 1 KiB and a few of one kind run at once. About 320 KB in all.
constexpr int kSpareSmallFrames = 8; // classes up to 1 KiB
constexpr int kSpareLargeFrames = 2; // classes above
constexpr std::size_t kSmallFrameBytes = 1024;
} // namespace

void keepSpareFrames() {
    for (std::size_t c = 0; c < kClassCount; ++c) {
        const std::size_t bytes = (c + 1) * kClassSize;
        const int wanted = bytes <= kSmallFrameBytes ? kSpareSmallFrames : kSpareLargeFrames;
        while (g_freeCounts[c] < wanted) {
            auto* n = static_cast<FreeNode*>(::operator new(bytes));
            n->next = g_freeLists[c];
            g_freeLists[c] = n;
            ++g_freeCounts[c];
        }
    }
}

void* allocateFrame(std::size_t size) {
    const std::size_t cls = (size + kClassSize - 1) / kClassSize;
    if (cls == 0 || cls > kClassCount) return ::operator new(size);
    FreeNode*& head = g_freeLists[cls - 1];
    if (head) {
        FreeNode* n = head;
        head = n->next;
        --g_freeCounts[cls - 1];
        return n;
    }
    return ::operator new(cls * kClassSize);
}

void freeFrame(void* p, std::size_t size) {
    const std::size_t cls = (size + kClassSize - 1) / kClassSize;
    if (cls == 0 || cls > kClassCount) {
        ::operator delete(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = g_freeLists[cls - 1];
    g_freeLists[cls - 1] = n;
    ++g_freeCounts[cls - 1];
}

RR_RESET_ON_SCENE_LOAD { keepSpareFrames(); }

double sequenceScaledTime() { return Time::timeAsDouble(); }
#if RR_SEQUENCE_PLAIN_HANDOVER
void resumeOutOfLine(std::coroutine_handle<> h) noexcept { h.resume(); }
#endif
double sequenceUnscaledTime() { return Time::unscaledTimeAsDouble(); }
std::uint64_t sequenceFrame() { return Time::frameCount(); }
} // namespace detail

// Rethrows to learn the exception's type. Returning normally takes the coroutine to its final
// suspension, so an awaiting parent carries on as if the child had finished.
void Sequence::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error("timed sequence ended by an exception: {}", e.what());
    } catch (...) {
        log::error("timed sequence ended by an unknown exception");
    }
}

bool Sequence::promise_type::ready() const {
    // Even wait(0) begun in frame 10 is ready in frame 11 at the earliest.
    if (detail::sequenceFrame() <= suspendFrame) return false;
    switch (kind) {
    case WaitKind::None: return true;
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds: return detail::sequenceScaledTime() >= wakeTime;
    case WaitKind::RealSeconds: return detail::sequenceUnscaledTime() >= wakeTime;
    case WaitKind::Until: return check(checkArg);
    case WaitKind::Child: return false; // the scheduler looks at the child instead
    }
    return true;
}

void Sequence::await_resume() noexcept {
    if (!handle_) return;
    Handle parent = handle_.promise().continuation;
    if (parent) {
        // The scheduler follows child links, so this one must go before the finished child's frame
        // is destroyed.
        parent.promise().child = {};
        parent.promise().kind = WaitKind::None;
    }
}

} // namespace rr
