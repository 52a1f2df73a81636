#pragma once
// Timed ends for effect objects: AutoDestroy removes its object 2 s after the object first
// starts; AutoDeactivate switches it off (back to its pool) a set time after each activation,
// which keeps pooled effects from being re-created during play.

#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

namespace rr {

class AutoDestroy : public Component {
public:
    void start() override;

private:
    Sequence DestroySoon();
};

class AutoDeactivate : public Component {
public:
    float seconds = 2; // after each activation

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    Sequence DeactivateSoon();
    // The next activation's countdown, made while the object is switched off (at its waking
    // and as it goes off), so that switching it on takes no frame from the sequences' free
    // lists: a burst of pooled effects would otherwise need more frames at once than any
    // burst before it.
    Sequence nextCountdown_;
};

} // namespace rr
