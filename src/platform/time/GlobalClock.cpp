#include "platform/time/GlobalClock.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <vector>

namespace rr {

void GlobalClock::update() {
    if (!lerping()) return;
    lerpElapsed += Time::unscaledDeltaTime();
    // The clamp stops a long frame from overshooting. Easing 1 to 0 over 2 s, 0.5 s in gives f =
    // 0.25 and a scale of 0.75.
    const float f = std::clamp(lerpElapsed / lerpDuration, 0.0f, 1.0f);
    localTimeScale = lerpFrom + (lerpTarget - lerpFrom) * f;
    if (f >= 1.0f) lerpDuration = 0;
}

void GlobalClock::setTimeScale(float scale) {
    localTimeScale = scale;
    lerpDuration = 0;
}

void GlobalClock::lerpTimeScale(float target, float seconds) {
    if (seconds <= 0) {
        setTimeScale(target);
        return;
    }
    // Starting from the current scale lets a new lerp take over a running one without a jump.
    lerpFrom = localTimeScale;
    lerpTarget = target;
    lerpDuration = seconds;
    lerpElapsed = 0;
}

namespace {
// Clocks one search finds without growing its list: tutorial levels have one.
constexpr std::size_t kClocksKept = 4;

// The search's list, kept from search to search. Each Timeline touches it as it is made (when
// its level loads), so its first use in play neither makes it nor grows it.
std::vector<GlobalClock*>& searchList() {
    static thread_local std::vector<GlobalClock*> clocks;
    return clocks;
}
} // namespace

Timeline::Timeline() {
    if (searchList().capacity() < kClocksKept) searchList().reserve(kClocksKept);
}

GlobalClock* GlobalClock::find(const std::string& key) {
    // Few clocks exist (one per tutorial level); a short search keeps no registry to go stale.
    std::vector<GlobalClock*>& clocks = searchList();
    findObjectsOfType(clocks);
    for (GlobalClock* c : clocks)
        if (c->key == key && c->isActiveAndEnabled()) return c;
    return nullptr;
}

float Timeline::timeScale() {
    if (clock && clock->isActiveAndEnabled() && clock->key == globalClockKey) return clock->timeScale();
    const std::uint64_t now = Time::frameCount();
    if (!clock && lastSearchFrame != 0 && now < lastSearchFrame + kSearchFrames) return 1.0f;
    clock = GlobalClock::find(globalClockKey);
    // 0 means no failed search is on record, so a failure on frame 0 is stored as 1. After a
    // failure on frame 10 the next search waits until frame 40.
    lastSearchFrame = clock ? 0 : std::max<std::uint64_t>(now, 1);
    return clock ? clock->timeScale() : 1.0f;
}

float Timeline::timeScaleOf(const GameObject* obj) {
    for (const Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent())
        if (Timeline* line = t->gameObject()->getComponent<Timeline>()) return line->timeScale();
    return 1.0f;
}

RR_REGISTER_COMPONENT(GlobalClock, t) {
    t.field("key", &GlobalClock::key);
    t.field("localTimeScale", &GlobalClock::localTimeScale);
}
RR_REGISTER_COMPONENT(Timeline, t) { t.field("globalClockKey", &Timeline::globalClockKey); }

} // namespace rr
