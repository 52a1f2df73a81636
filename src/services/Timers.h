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

    void onEnable() override;

private:
    Sequence DeactivateSoon();
};

} // namespace rr
