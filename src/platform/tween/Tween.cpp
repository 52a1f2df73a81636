/*
 * Runs tweens out of a pool of reusable slots, addressed by index plus a generation that changes
 * on release, so an old handle finds nothing. The update spends a tween's delay, captures its
 * start value on the first step, moves it through advanceTo and applyAt, then runs its callbacks
 * and releases it when done. A sequence is itself a tween whose applyAt drives its children and
 * runs the callbacks it has crossed. Callbacks may start or kill tweens, which can move or recycle
 * slots, so a slot is found again by index, and its generation compared, after one has run.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
// Tweens alive at once that need no more room: a crowded level's recoils, bobs, bars, fades
// and a finish screen's coin flights stay well below it.
constexpr std::size_t kTweensKept = 256;
// Sequences alive at once that need no new item list: the finish screen flies ten coins, each
// on its own sequence, while a button pulse or a fade runs on another. More grow the spares
// once, and the extra lists are kept.
constexpr std::size_t kSequencesKept = 32;
// Items (tweens and callbacks) of one sequence that fit its list as kept; the game's longest
// has five.
constexpr std::size_t kSequenceItemsKept = 8;
} // namespace

TweenEngine::TweenEngine() {
    slots_.reserve(kTweensKept);
    free_.reserve(kTweensKept);
    active_.reserve(kTweensKept);
    itemLists_.resize(kSequencesKept);
    for (auto& list : itemLists_) list.reserve(kSequenceItemsKept);
}
TweenEngine::~TweenEngine() = default;

TweenEngine& TweenEngine::current() { return Runtime::get().tweens(); }

std::uint32_t TweenEngine::allocate() {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        // Every slot may be free at once: the free list grows with the slots, not at a release.
        if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
        if (active_.capacity() < slots_.capacity()) active_.reserve(slots_.capacity());
    }
    Data& d = slots_[index];
    // The generation must survive the reset below: going back to its initial value could make a
    // handle from an earlier use of this slot match again.
    const std::uint32_t gen = d.generation;
    // A released slot holds no item list (a sequence's went back to the spares).
    d = Data{};
    d.generation = gen;
    d.alive = true;
    return index;
}

// Swapping hands over a spare list's storage without copying. With no spares left the sequence
// gets a new list, which joins the spares when the sequence is released.
void TweenEngine::takeItemList(std::vector<SeqItem>& items) {
    if (itemLists_.empty()) {
        items.reserve(kSequenceItemsKept);
        return;
    }
    items.swap(itemLists_.back());
    itemLists_.pop_back();
}

void TweenEngine::giveBackItemList(std::vector<SeqItem>& items) {
    // Clearing destroys the stored callbacks but keeps the capacity, which is what makes the list
    // worth keeping. A list that never had storage is dropped instead.
    items.clear();
    if (items.capacity() == 0) return;
    itemLists_.emplace_back();
    itemLists_.back().swap(items);
}

// Frees a slot without running any callback. A sequence takes its children with it, recursively,
// and a second release of a dead slot does nothing.
void TweenEngine::release(std::uint32_t index) {
    Data& d = slots_[index];
    if (!d.alive) return;
    d.alive = false;
    // From here on, handles to the ended tween fail the generation test in lookup, even after the
    // slot is reused.
    ++d.generation;
    d.drive = nullptr;
    d.channel = Channel::None;
    d.transform = nullptr;
    d.onComplete = d.onStepComplete = d.onUpdate = nullptr;
    free_.push_back(index);
    // Releasing a child touches only the child's slot, so `d` stays where it is.
    for (const auto& it : d.items)
        if (it.child != UINT32_MAX) release(it.child);
    // Must follow the loop above, which still walks this list.
    if (d.isSequence) giveBackItemList(d.items);
}

// The pointer is good only until slots_ grows, so it must not be kept across anything that can
// start a tween.
TweenEngine::Data* TweenEngine::lookup(const TweenHandle& h) {
    if (h.index_ >= slots_.size()) return nullptr;
    Data& d = slots_[h.index_];
    return d.alive && d.generation == h.generation_ ? &d : nullptr;
}
const TweenEngine::Data* TweenEngine::lookup(const TweenHandle& h) const {
    if (h.index_ >= slots_.size()) return nullptr;
    const Data& d = slots_[h.index_];
    return d.alive && d.generation == h.generation_ ? &d : nullptr;
}

TweenEngine::Data& TweenEngine::begin(Object* target, float duration, std::uint32_t& index) {
    index = allocate();
    Data& d = slots_[index];
    // Remembers whether a target was given at all, so that targetGone can tell a destroyed target
    // from a tween that never had one.
    d.hasTarget = target != nullptr;
    d.target = Ref<Object>(target);
    d.duration = std::max(0.0f, duration);
    // A tween later put into a sequence is listed here as well, until the sweep at the end of
    // update drops it.
    active_.push_back(index);
    return d;
}

TweenHandle TweenEngine::create(Object* target, float duration, TweenDrive drive) {
    std::uint32_t index = 0;
    Data& d = begin(target, duration, index);
    d.drive = std::move(drive);
    return TweenHandle(index, d.generation);
}

TweenHandle TweenEngine::createTransform(Transform* t, Channel channel, const Vec3& endVector, const Quat& endRotation,
                                         float duration) {
    std::uint32_t index = 0;
    Data& d = begin(t, duration, index);
    // A null transform leaves a tween with no channel and no driver: it changes nothing, yet still
    // runs its time and its completion callback.
    d.channel = t ? channel : Channel::None;
    d.transform = t;
    d.endVector = endVector;
    d.endRotation = endRotation;
    return TweenHandle(index, d.generation);
}

// Either records the start value or writes the value at progress p. The end value is fixed at
// creation, while the start is read only when the tween first runs, so changes made during a delay
// are picked up.
void TweenEngine::drive(Data& d, bool capture, float p) {
    if (d.channel == Channel::None) {
        if (d.drive) d.drive(capture, p);
        return;
    }
    Transform& t = *d.transform;
    if (capture) {
        switch (d.channel) {
        case Channel::Position: d.startVector = t.position(); break;
        case Channel::LocalPosition:
        case Channel::LocalPositionX:
        case Channel::LocalPositionY:
        case Channel::LocalPositionZ: d.startVector = t.localPosition(); break;
        case Channel::Rotation: d.startRotation = t.rotation(); break;
        case Channel::LocalRotation: d.startRotation = t.localRotation(); break;
        case Channel::LocalScale: d.startVector = t.localScale(); break;
        case Channel::None: break;
        }
        return;
    }
    switch (d.channel) {
    case Channel::Position: t.setPosition(tween::detail::lerpValue<Vec3>(d.startVector, d.endVector, p)); break;
    case Channel::LocalPosition: t.setLocalPosition(tween::detail::lerpValue<Vec3>(d.startVector, d.endVector, p)); break;
    case Channel::LocalPositionX:
    case Channel::LocalPositionY:
    case Channel::LocalPositionZ: {
        // Relies on the X, Y and Z channels being consecutive in the enum: LocalPositionZ gives
        // axis 2. The position is read afresh on each step so that the other two axes keep what
        // other tweens wrote.
        const int axis = int(d.channel) - int(Channel::LocalPositionX);
        Vec3 at = t.localPosition();
        at[axis] = tween::detail::lerpValue<float>(d.startVector[axis], d.endVector[axis], p);
        t.setLocalPosition(at);
        break;
    }
    case Channel::Rotation: t.setRotation(tween::detail::lerpValue<Quat>(d.startRotation, d.endRotation, p)); break;
    case Channel::LocalRotation: t.setLocalRotation(tween::detail::lerpValue<Quat>(d.startRotation, d.endRotation, p)); break;
    case Channel::LocalScale: t.setLocalScale(tween::detail::lerpValue<Vec3>(d.startVector, d.endVector, p)); break;
    case Channel::None: break;
    }
}

TweenSequence TweenEngine::createSequence(Object* target) {
    std::uint32_t index = 0;
    // The length starts at zero and grows as items are added.
    Data& d = begin(target, 0, index);
    d.isSequence = true;
    d.ease = Ease::Linear;
    takeItemList(d.items);
    return TweenSequence(TweenHandle(index, d.generation));
}

// True only when a target was given and has since been destroyed; a tween made without a target is
// not ended this way.
bool TweenEngine::targetGone(const Data& d) const { return d.hasTarget && !d.target; }

static float totalDuration(float duration, int loops) {
    if (loops < 0) return kInfinity;
    return duration * static_cast<float>(std::max(1, loops));
}

// Sets the tween to the state it has at time t, counted over all its loops. It does not touch
// elapsed and calls no step, update or completion callback, so children driven through here do not
// get theirs. A sequence's time is not eased; its children apply their own eases.
void TweenEngine::applyAt(Data& d, float t) {
    const int loops = d.loops < 0 ? -1 : std::max(1, d.loops);
    const float total = totalDuration(d.duration, loops);
    int loopIndex;
    float local;
    // A zero length cannot be divided by, so such a tween goes straight to the end of its last
    // loop.
    if (d.duration <= 0.0f) {
        loopIndex = loops < 0 ? 0 : loops - 1;
        local = 1.0f;
    } else if (loops > 0 && t >= total) {
        // The exact end belongs to the last loop, not to the start of another. With duration 2 and
        // 3 loops, t = 6 gives loop 2 at 1.0, where the division below would give loop 3 at 0.
        loopIndex = loops - 1;
        local = 1.0f;
    } else {
        // With duration 2, t = 5 gives loop 2 and local (5 - 4) / 2 = 0.5.
        loopIndex = static_cast<int>(std::floor(t / d.duration));
        local = (t - static_cast<float>(loopIndex) * d.duration) / d.duration;
    }
    const bool backwards = d.loopType == LoopType::Yoyo && (loopIndex % 2 == 1);
    // In loop 1 of a yoyo, local 0.25 becomes 0.75, and a two-loop yoyo finishes at 0, back on its
    // start value.
    if (backwards) local = 1.0f - local;

    if (!d.isSequence) {
        float p = evaluateEase(d.ease, local);
        // Each loop carries on from where the last one ended: halfway through loop 2 of a linear
        // tween from 0 to 10, p is 2.5 and the value 25.
        if (d.loopType == LoopType::Incremental) p += static_cast<float>(loopIndex);
        drive(d, false, p);
        return;
    }

    // Sequence: drive the children to the sequence time, then run crossed callbacks.
    const float s = local * d.duration;
    // A new loop may run its callbacks again. The cursor goes to -1 rather than 0 because the test
    // below is strict and would otherwise skip a callback placed at time 0.
    if (loopIndex != d.lastLoop) d.seqCallbackCursor = -1;
    for (std::size_t k = 0; k < d.items.size(); ++k) {
        const SeqItem item = d.items[k];
        if (item.child == UINT32_MAX) continue;
        Data& c = slots_[item.child];
        if (!c.alive) continue;
        if (!c.started) {
            // The start value is captured only when the child's turn comes, so it sees what
            // earlier items wrote. With one-second moves at 0 and 1, a step to 1.2 first puts the
            // first move on its end; the second then captures that and goes to 0.2.
            if (s < item.start) continue;
            c.started = true;
            drive(c, true, 0);
        }
        const float childTotal = totalDuration(c.duration, c.loops < 0 ? 1 : c.loops);
        // The clamp holds a child that is over on its end, and one already started in an earlier
        // loop on its start value until its turn comes again.
        applyAt(slots_[item.child], std::clamp(s - item.start, 0.0f, childTotal));
    }
    // Callbacks run only while the sequence plays forwards; the backward loops of a yoyo skip
    // them.
    if (!backwards) {
        const float cursor = d.seqCallbackCursor;
        const std::uint32_t self = static_cast<std::uint32_t>(&d - slots_.data());
        const std::uint32_t gen = d.generation;
        // Stored before any callback runs, since d may no longer be valid afterwards. The window
        // is open at the old cursor and closed at s: stepping from 0.4 to 0.6 runs a callback at
        // 0.5, and the next step does not repeat it.
        d.seqCallbackCursor = s;
        for (std::size_t k = 0; k < slots_[self].items.size(); ++k) {
            const SeqItem& item = slots_[self].items[k];
            if (item.child != UINT32_MAX || !item.callback) continue;
            if (item.start > cursor && item.start <= s) {
                // Called through a copy because the callback may add items or start tweens, which
                // can move the storage the original sits in.
                auto fn = item.callback;
                fn();
                if (!slots_[self].alive || slots_[self].generation != gen) return;
            }
        }
    }
}

bool TweenEngine::advanceTo(Data& d, float t) {
    const std::uint32_t self = static_cast<std::uint32_t>(&d - slots_.data());
    const std::uint32_t gen = d.generation;
    const int loops = d.loops < 0 ? -1 : std::max(1, d.loops);
    const float total = totalDuration(d.duration, loops);
    applyAt(d, std::min(t, total));
    Data& after = slots_[self];
    if (!after.alive || after.generation != gen) return false; // killed by a callback
    // At the very end this equals the loop count, so the last loop also counts as a step: with
    // duration 1 and 2 loops, times 1.1 and 2.0 each trigger it. A step that crosses several loops
    // triggers it once, and a zero-length tween not at all.
    const int loopNow = after.duration > 0 ? static_cast<int>(std::floor(std::min(t, total) / after.duration)) : 0;
    if (loopNow != after.lastLoop) {
        after.lastLoop = loopNow;
        if (after.onStepComplete) {
            auto fn = after.onStepComplete;
            fn();
        }
    }
    return loops > 0 && t >= total;
}

// The common way out for tweens that run their course and for those killed by hand. With complete
// it skips any remaining delay and moves the values first; without callbacks it ends silently.
void TweenEngine::finish(std::uint32_t index, bool complete, bool callbacks) {
    Data& d = slots_[index];
    if (!d.alive) return;
    const std::uint32_t gen = d.generation;
    if (complete) {
        // A tween that has not run yet has no start value, which the interpolation below needs. A
        // sequence has none of its own; its children capture theirs in applyAt.
        if (!d.started) {
            d.started = true;
            if (!d.isSequence) drive(d, true, 0);
        }
        const int loops = d.loops < 0 ? 1 : std::max(1, d.loops);
        applyAt(slots_[index], totalDuration(slots_[index].duration, loops));
        if (!slots_[index].alive || slots_[index].generation != gen) return;
    }
    // Moved out first because release clears it, and called last so that the callback sees the
    // tween as ended and may start new ones.
    auto onComplete = callbacks ? std::move(slots_[index].onComplete) : TweenCallback();
    release(index);
    if (onComplete) onComplete();
}

void TweenEngine::update(float scaledDelta, float unscaledDelta) {
    updating_ = true;
    // Fixed before the loop, so entries that callbacks append to active_ are left out of this
    // pass. Indexing, unlike an iterator, survives the growth.
    const std::size_t n = active_.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t index = active_[k];
        Data* d = &slots_[index];
        if (!d->alive || d->inSequence) continue;
        // Tested before the pause, so a paused tween whose target is destroyed is released too.
        if (targetGone(*d)) {
            release(index);
            continue;
        }
        if (d->paused) continue;
        float step = d->unscaled ? unscaledDelta : scaledDelta;
        if (d->delayLeft > 0) {
            d->delayLeft -= step;
            if (d->delayLeft > 0) continue;
            // The time left over from the delay goes into the motion: with 0.1 left and a step of
            // 0.25, the tween starts 0.15 in.
            step = -d->delayLeft;
            d->delayLeft = 0;
        }
        const std::uint32_t gen = d->generation;
        if (!d->started) {
            d->started = true;
            if (!d->isSequence) drive(*d, true, 0);
            // The getter may have started tweens and moved the slots.
            d = &slots_[index];
        }
        d->elapsed += step;
        const bool done = advanceTo(*d, d->elapsed);
        d = &slots_[index];
        // Being alive is not enough: a callback may have killed this tween and a new one may have
        // taken the slot.
        if (!d->alive || d->generation != gen) continue;
        if (d->onUpdate) {
            auto fn = d->onUpdate;
            fn();
            d = &slots_[index];
            if (!d->alive || d->generation != gen) continue;
        }
        // The end values are already written, so only the completion callback is asked for.
        if (done) finish(index, false, true);
    }
    updating_ = false;
    // Dead entries wait until here because kills made by callbacks must not shift the list during
    // the loop. Tweens that joined a sequence leave as well, since the sequence moves and releases
    // them.
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [this](std::uint32_t i) { return !slots_[i].alive || slots_[i].inSequence; }),
                  active_.end());
}

int TweenEngine::kill(int id, bool complete) {
    int count = 0;
    // The size is read again on each pass, so a tween that a completion callback starts with the
    // same id is ended as well.
    for (std::size_t k = 0; k < active_.size(); ++k) {
        const std::uint32_t i = active_[k];
        if (slots_[i].alive && !slots_[i].inSequence && slots_[i].id == id) {
            finish(i, complete, complete);
            ++count;
        }
    }
    return count;
}

int TweenEngine::killTarget(const Object* target, bool complete) {
    int count = 0;
    for (std::size_t k = 0; k < active_.size(); ++k) {
        const std::uint32_t i = active_[k];
        // The hasTarget test keeps a null argument from matching tweens made without a target.
        if (slots_[i].alive && !slots_[i].inSequence && slots_[i].hasTarget && slots_[i].target.get() == target) {
            finish(i, complete, complete);
            ++count;
        }
    }
    return count;
}

void TweenEngine::killAll(bool complete) {
    for (std::size_t k = 0; k < active_.size(); ++k) {
        const std::uint32_t i = active_[k];
        // Children are left to their sequence, which releases them along with itself.
        if (slots_[i].alive && !slots_[i].inSequence) finish(i, complete, complete);
    }
}

// Only sets the flag that update tests; elapsed time and remaining delay stay as they are, so play
// resumes from the same point.
int TweenEngine::pause(int id) {
    int count = 0;
    for (std::uint32_t i : active_)
        if (slots_[i].alive && slots_[i].id == id) {
            slots_[i].paused = true;
            ++count;
        }
    return count;
}

int TweenEngine::play(int id) {
    int count = 0;
    for (std::uint32_t i : active_)
        if (slots_[i].alive && slots_[i].id == id) {
            slots_[i].paused = false;
            ++count;
        }
    return count;
}

// A destroyed target is checked here because its tween keeps the slot until the next update.
// Paused and delayed tweens count as tweening.
bool TweenEngine::isTweening(int id) const {
    for (std::uint32_t i : active_)
        if (slots_[i].alive && !slots_[i].inSequence && slots_[i].id == id && !targetGone(slots_[i])) return true;
    return false;
}

bool TweenEngine::isTweening(const Object* target) const {
    for (std::uint32_t i : active_)
        if (slots_[i].alive && !slots_[i].inSequence && slots_[i].hasTarget && slots_[i].target.get() == target)
            return true;
    return false;
}

// A sequence counts as one, however many children it has.
std::size_t TweenEngine::activeCount() const {
    std::size_t n = 0;
    for (std::uint32_t i : active_)
        if (slots_[i].alive && !slots_[i].inSequence && !targetGone(slots_[i])) ++n;
    return n;
}

// --- TweenHandle ---

TweenHandle& TweenHandle::setEase(Ease ease) {
    if (auto* d = TweenEngine::current().lookup(*this)) d->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::setLoops(int count, LoopType type) {
    if (auto* d = TweenEngine::current().lookup(*this)) {
        // Zero loops become one, and any negative count becomes -1 for endless.
        d->loops = count < 0 ? -1 : std::max(1, count);
        d->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::setId(int id) {
    if (auto* d = TweenEngine::current().lookup(*this)) d->id = id;
    return *this;
}
TweenHandle& TweenHandle::setDelay(float seconds) {
    // The countdown uses delayLeft; delay keeps the full value so that a sequence can fold it into
    // the item's start time.
    if (auto* d = TweenEngine::current().lookup(*this)) d->delay = d->delayLeft = std::max(0.0f, seconds);
    return *this;
}
TweenHandle& TweenHandle::setUnscaled(bool unscaled) {
    if (auto* d = TweenEngine::current().lookup(*this)) d->unscaled = unscaled;
    return *this;
}
TweenHandle& TweenHandle::onComplete(TweenCallback fn) {
    if (auto* d = TweenEngine::current().lookup(*this)) d->onComplete = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::onStepComplete(TweenCallback fn) {
    if (auto* d = TweenEngine::current().lookup(*this)) d->onStepComplete = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::onUpdate(TweenCallback fn) {
    if (auto* d = TweenEngine::current().lookup(*this)) d->onUpdate = std::move(fn);
    return *this;
}
bool TweenHandle::isActive() const {
    // A handle may outlive the runtime that owns the engine, so this test must come before
    // current().
    if (!Runtime::exists()) return false;
    const auto* d = TweenEngine::current().lookup(*this);
    return d && !TweenEngine::current().targetGone(*d);
}
bool TweenHandle::isPlaying() const {
    if (!Runtime::exists()) return false;
    const auto* d = TweenEngine::current().lookup(*this);
    // Still true while the tween waits out its delay; only a pause, a destroyed target or its end
    // makes it false.
    return d && !d->paused && !TweenEngine::current().targetGone(*d);
}
void TweenHandle::pause() {
    if (auto* d = TweenEngine::current().lookup(*this)) d->paused = true;
}
void TweenHandle::play() {
    if (auto* d = TweenEngine::current().lookup(*this)) d->paused = false;
}
void TweenHandle::kill(bool complete) {
    auto& e = TweenEngine::current();
    if (e.lookup(*this)) e.finish(index_, complete, complete);
}
float TweenHandle::duration() const {
    const auto* d = TweenEngine::current().lookup(*this);
    return d ? d->duration : 0.0f;
}

// --- TweenSequence ---

static float itemEnd(const TweenEngine&, float start, float duration, int loops) {
    // An endless tween counts as one loop, so the sequence keeps a finite length.
    return start + duration * static_cast<float>(loops < 0 ? 1 : std::max(1, loops));
}

TweenSequence& TweenSequence::insert(float atTime, TweenHandle t) {
    auto& e = TweenEngine::current();
    auto* seq = e.lookup(handle_);
    auto* child = e.lookup(t);
    // A tween belongs to at most one sequence, which drives and releases it. Adding a sequence to
    // itself would make those calls recurse without end.
    if (!seq || !child || child == seq || child->inSequence) return *this;
    child->inSequence = true;
    const float end = itemEnd(e, atTime, child->duration + child->delay, child->loops);
    // The child's delay is folded into its start time within the sequence.
    const float start = atTime + child->delay;
    child->delay = child->delayLeft = 0;
    seq = e.lookup(handle_);
    seq->items.push_back({t.index_, start, nullptr});
    // Holds the requested time without the delay, so a later join lines up with the request and
    // applies only its own delay.
    seq->seqLastStart = atTime;
    seq->duration = std::max(seq->duration, end);
    return *this;
}

TweenSequence& TweenSequence::append(TweenHandle t) {
    auto* seq = TweenEngine::current().lookup(handle_);
    if (!seq) return *this;
    // The current length is the next free time: appending 1 and then 2 seconds puts them at 0 and
    // 1, and a join after that also starts at 1.
    return insert(seq->duration, t);
}

TweenSequence& TweenSequence::join(TweenHandle t) {
    auto* seq = TweenEngine::current().lookup(handle_);
    if (!seq) return *this;
    const float at = seq->seqLastStart;
    insert(at, t);
    if (auto* s2 = TweenEngine::current().lookup(handle_)) s2->seqLastStart = at;
    return *this;
}

TweenSequence& TweenSequence::appendInterval(float seconds) {
    if (auto* seq = TweenEngine::current().lookup(handle_)) {
        // A join after an interval starts together with it: at length 2, an interval of 0.5 leaves
        // join at 2 and the next append at 2.5.
        seq->seqLastStart = seq->duration;
        seq->duration += std::max(0.0f, seconds);
    }
    return *this;
}

TweenSequence& TweenSequence::insertCallback(float atTime, TweenCallback fn) {
    if (auto* seq = TweenEngine::current().lookup(handle_)) {
        seq->items.push_back({UINT32_MAX, atTime, std::move(fn)});
        // Lengthens the sequence if needed so that its time reaches the callback. seqLastStart is
        // left alone, so a later join still lines up with the last tween or interval.
        seq->duration = std::max(seq->duration, atTime);
    }
    return *this;
}

TweenSequence& TweenSequence::appendCallback(TweenCallback fn) {
    auto* seq = TweenEngine::current().lookup(handle_);
    if (!seq) return *this;
    return insertCallback(seq->duration, std::move(fn));
}

// --- helpers ---

namespace tween {

TweenHandle move(Transform* t, const Vec3& end, float duration) {
    // The identity rotation only fills a parameter that position and scale channels do not read;
    // the rotation helpers pass a zero vector likewise.
    return TweenEngine::current().createTransform(t, TweenEngine::Channel::Position, end, Quat(1, 0, 0, 0), duration);
}
TweenHandle localMove(Transform* t, const Vec3& end, float duration) {
    return TweenEngine::current().createTransform(t, TweenEngine::Channel::LocalPosition, end, Quat(1, 0, 0, 0), duration);
}
TweenHandle localMoveAxis(Transform* t, int axis, float end, float duration) {
    // Clamped because the cast below must land on one of the three axis channels: axis 1 gives
    // LocalPositionY and the target (0, end, 0).
    const int a = std::clamp(axis, 0, 2);
    Vec3 target(0);
    target[a] = end;
    const auto channel = static_cast<TweenEngine::Channel>(int(TweenEngine::Channel::LocalPositionX) + a);
    return TweenEngine::current().createTransform(t, channel, target, Quat(1, 0, 0, 0), duration);
}
TweenHandle rotate(Transform* t, const Quat& end, float duration) {
    return TweenEngine::current().createTransform(t, TweenEngine::Channel::Rotation, Vec3(0), end, duration);
}
TweenHandle localRotate(Transform* t, const Quat& end, float duration) {
    return TweenEngine::current().createTransform(t, TweenEngine::Channel::LocalRotation, Vec3(0), end, duration);
}
TweenHandle scale(Transform* t, const Vec3& end, float duration) {
    return TweenEngine::current().createTransform(t, TweenEngine::Channel::LocalScale, end, Quat(1, 0, 0, 0), duration);
}
TweenHandle delayedCall(Object* target, float delay, TweenCallback fn) {
    // The wait is the tween's duration, with a driver that does nothing. A zero or negative delay
    // therefore still waits for an update, destroying the target drops the call, and killing with
    // complete makes it at once.
    return TweenEngine::current().create(target, delay, [](bool, float) {}).setEase(Ease::Linear).onComplete(std::move(fn));
}
TweenSequence sequence(Object* target) { return TweenEngine::current().createSequence(target); }
int kill(int id, bool complete) { return TweenEngine::current().kill(id, complete); }
int kill(const Object* target, bool complete) { return TweenEngine::current().killTarget(target, complete); }
int pause(int id) { return TweenEngine::current().pause(id); }
int play(int id) { return TweenEngine::current().play(id); }
bool isTweening(int id) { return TweenEngine::current().isTweening(id); }

} // namespace tween
} // namespace rr
