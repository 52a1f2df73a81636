/*
 * Keeps coroutines and delayed calls in two vectors and steps both from tick: sequences first,
 * then due invocations in scheduling order. start and tick raise depth_ around the code they run,
 * because that code may start, stop or cancel entries here. Until depth_ is back at 0, ended
 * sequences stay as empty slots and cancelled invocations as flagged ones, so the indices held by
 * those loops stay valid; compact then erases them. A sequence that is executing is only flagged
 * for stopping and is freed once control returns.
 */
#include "platform/sequence/SequenceScheduler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace rr {

namespace {
// Delayed and repeated invocations pending at once with no new room: every enemy of a crowded
// level schedules its follow set-up as it wakes, the menus a few more.
constexpr std::size_t kInvocationsKept = 256;
} // namespace

SequenceScheduler::SequenceScheduler() { invocations_.reserve(kInvocationsKept); }
SequenceScheduler::~SequenceScheduler() { clear(); }

void SequenceScheduler::clear() {
    for (auto& e : entries_)
        if (e.top && !e.running) destroyEntry(e);
    entries_.clear();
    invocations_.clear();
}

void SequenceScheduler::destroyEntry(Entry& e) {
    if (e.top) {
        e.top.destroy();
        e.top = {};
        if (Component* owner = e.ownerRef.get(); owner && owner->sequenceCount_ > 0) --owner->sequenceCount_;
    }
    dirty_ = true;
}

SequenceHandle SequenceScheduler::start(Component& owner, Sequence&& sequence) {
    if (!sequence.valid()) return {};
    GameObject* go = owner.gameObject();
    // A refused sequence is not released, so its frame stays with the caller's Sequence object;
    // none of its body has run, as it is created suspended.
    if (!go || !go->activeInHierarchy()) {
        log::warning("a timed sequence was not started: object \"{}\" is inactive", go ? go->name : "?");
        return {};
    }
    Entry e;
    e.top = sequence.release();
    e.owner = &owner;
    e.ownerRef = Ref<Component>(&owner);
    e.id = nextId_++;
    // The id wraps from 4294967295 to 1, so 0 is never given to an entry.
    if (nextId_ == 0) nextId_ = 1;
    ++owner.sequenceCount_;
    entries_.push_back(e);
    const std::size_t index = entries_.size() - 1;
    const std::uint32_t id = e.id;

    // Run to the first wait. The entry is looked up again afterwards: the sequence may have
    // started others (growing the vector) or stopped itself.
    entries_[index].running = true;
    Sequence::Handle h = entries_[index].top;
    ++depth_;
    h.resume();
    --depth_;
    Entry& after = entries_[index];
    after.running = false;
    if (after.top && (after.top.done() || after.stopRequested)) destroyEntry(after);
    // When started from inside another sequence or invocation, depth_ is still above 0 and the
    // outermost call does the erasing.
    if (depth_ == 0 && dirty_) compact();
    return SequenceHandle{id};
}

void SequenceScheduler::stop(SequenceHandle handle) {
    if (!handle) return;
    for (auto& e : entries_) {
        if (e.id != handle.id || !e.top) continue;
        // A coroutine frame cannot be destroyed while its own code is executing; start or tick
        // destroys it after resume() returns.
        if (e.running)
            e.stopRequested = true;
        else
            destroyEntry(e);
        return;
    }
}

void SequenceScheduler::stopAll(Component& owner) {
    if (owner.sequenceCount_ == 0) return;
    for (auto& e : entries_) {
        if (e.owner != &owner || !e.top) continue;
        if (e.running)
            e.stopRequested = true;
        else
            destroyEntry(e);
    }
}

bool SequenceScheduler::isRunning(SequenceHandle handle) const {
    if (!handle) return false;
    for (const auto& e : entries_)
        if (e.id == handle.id) return e.top && !e.stopRequested;
    return false;
}

std::size_t SequenceScheduler::runningCount() const {
    std::size_t n = 0;
    for (const auto& e : entries_)
        if (e.top && !e.stopRequested) ++n;
    return n;
}

void SequenceScheduler::tick(double scaledTime) {
    ++depth_;
    // Sequences started during this loop land beyond count; they have already run to their first
    // wait and are first looked at next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!entries_[i].top || entries_[i].stopRequested) continue;
        // Only the innermost awaited sequence holds a real wait, its parents merely wait for a
        // child. Resuming it is enough, because its end hands control back to the parent.
        Sequence::Handle deepest = entries_[i].top;
        while (deepest.promise().child) deepest = deepest.promise().child;
        if (!deepest.promise().ready()) continue;
        entries_[i].running = true;
        deepest.resume();
        Entry& e = entries_[i];
        e.running = false;
        if (e.top && (e.top.done() || e.stopRequested)) destroyEntry(e);
    }

    // Invocations due by now, in scheduling order. Ones added while running wait for the next
    // frame.
    const std::size_t invCount = invocations_.size();
    for (std::size_t i = 0; i < invCount; ++i) {
        if (invocations_[i].cancelled || invocations_[i].due > scaledTime) continue;
        // Copied out because the call may schedule more and reallocate the vector. The owner is a
        // plain pointer, so it must outlive its uncancelled invocations.
        Component* owner = invocations_[i].owner;
        const Component::InvokeKey key = invocations_[i].key;
        const Component::InvokeThunk thunk = invocations_[i].thunk;
        if (invocations_[i].rate > 0) {
            invocations_[i].due += invocations_[i].rate;
            // Missed repeats are dropped, so each runs at most once per tick: with rate 0.5 and
            // due 1.0, a tick at 1.2 sets 1.5, while one at 2.7 sets 3.2.
            if (invocations_[i].due <= scaledTime) invocations_[i].due = scaledTime + invocations_[i].rate;
        } else {
            // Retired before the call, so a cancelInvoke from inside it does not lower the owner's
            // count twice.
            invocations_[i].cancelled = true;
            if (owner->invokeCount_ > 0) --owner->invokeCount_;
            dirty_ = true;
        }
        thunk(owner, key);
    }
    --depth_;
    if (depth_ == 0 && dirty_) compact();
}

void SequenceScheduler::compact() {
    // remove_if keeps the order of what remains, which tick relies on for scheduling order.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.top; }),
                   entries_.end());
    invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(),
                                      [](const Invocation& v) { return v.cancelled; }),
                       invocations_.end());
    dirty_ = false;
}

void SequenceScheduler::scheduleInvoke(Component& owner, const Component::InvokeKey& key,
                                       Component::InvokeThunk thunk, double dueTime, float rate) {
    Invocation v;
    v.owner = &owner;
    v.key = key;
    v.thunk = thunk;
    v.due = dueTime;
    v.rate = rate;
    ++owner.invokeCount_;
    invocations_.push_back(v);
}

void SequenceScheduler::cancelInvoke(Component& owner, const Component::InvokeKey* key) {
    if (owner.invokeCount_ == 0) return;
    for (auto& v : invocations_) {
        if (v.cancelled || v.owner != &owner) continue;
        // Every match is cancelled, so a key scheduled twice loses both.
        if (key && !(v.key == *key)) continue;
        v.cancelled = true;
        --owner.invokeCount_;
        dirty_ = true;
    }
    if (depth_ == 0 && dirty_) compact();
}

void SequenceScheduler::expectSequence() {
    ++expected_;
    // With capacity 8, 5 entries and the fourth expected sequence, 9 are wanted and 16 reserved.
    const std::size_t wanted = entries_.size() + expected_;
    // Grown by doubling: a level's effects counting themselves one by one cost a few in all.
    if (entries_.capacity() < wanted) entries_.reserve(std::max(wanted, 2 * entries_.capacity()));
}

void SequenceScheduler::forgetSequence() {
    if (expected_ > 0) --expected_;
}

bool SequenceScheduler::isInvoking(const Component& owner, const Component::InvokeKey& key) const {
    for (const auto& v : invocations_)
        if (!v.cancelled && v.owner == &owner && v.key == key) return true;
    return false;
}

} // namespace rr
