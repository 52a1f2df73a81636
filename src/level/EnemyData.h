#pragma once
// One kind of enemy: hit points per part, power-bar points, and the sound pools its voice and
// hits draw from. Shared by every enemy of the kind (a data asset in assets/data/EnemyData/).

#include "platform/audio/AudioClip.h"

#include <string>
#include <vector>

namespace rr {

struct EnemyData {
    std::string Name;    // display name of the kind
    int EnemyID = 0;     // kind id; the game manager looks up Point by it; kind 3 yells at random
    int Point = 0;       // power-bar points for a kill
    int HeadHP = 0;
    int BodyHP = 0;
    int HandsHP = 0;
    int FootHP = 0;
    std::vector<AudioClipRef> HitSFX;
    std::vector<AudioClipRef> HitChizSFX;
    std::vector<AudioClipRef> DeadSFX;
    std::vector<AudioClipRef> YellingSFX;
    std::vector<AudioClipRef> FallingSFX;
    std::vector<AudioClipRef> playerDirectSFX;
    std::vector<AudioClipRef> playerMoveOnSFX;
};

} // namespace rr
