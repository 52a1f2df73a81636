#pragma once
// Pops an emote bubble (a pooled effect) 1.5 units above the object that carries it.

#include "enemies/EnemyTypes.h"
#include "platform/core/Component.h"

namespace rr {

class EmoteController : public Component {
public:
    void DoEmote(Emote emote);
};

} // namespace rr
