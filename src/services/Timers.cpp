/*
 * Two coroutine countdowns, one that destroys its object and one that switches it off; the second
 * is prepared ahead, so enabling consumes a waiting sequence and disabling leaves the next.
 */
#include "services/Timers.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/sequence/SequenceScheduler.h"

namespace rr {

void AutoDestroy::start() { startSequence(DestroySoon()); }

Sequence AutoDestroy::DestroySoon() {
    co_await wait(2.0f);
    destroy(gameObject());
}

void AutoDeactivate::awake() {
    Runtime::get().sequences().expectSequence();
    nextCountdown_ = DeactivateSoon();
}

void AutoDeactivate::onDestroy() {
    // Pairs with expectSequence in awake; at shutdown the Runtime may already be gone.
    if (Runtime::exists()) Runtime::get().sequences().forgetSequence();
}

void AutoDeactivate::onEnable() {
    if (!nextCountdown_.valid()) nextCountdown_ = DeactivateSoon();
    startSequence(std::move(nextCountdown_));
}

void AutoDeactivate::onDisable() {
    // A countdown still waiting is kept, not made again.
    if (!nextCountdown_.valid()) nextCountdown_ = DeactivateSoon();
}

Sequence AutoDeactivate::DeactivateSoon() {
    co_await wait(seconds);
    gameObject()->setActive(false);
}

RR_REGISTER_COMPONENT(AutoDestroy, t) { (void)t; }
RR_REGISTER_COMPONENT(AutoDeactivate, t) { t.field("seconds", &AutoDeactivate::seconds); }

} // namespace rr
