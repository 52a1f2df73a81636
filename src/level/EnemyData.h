#pragma once
// One kind of enemy: hit points per part, power-bar points, and the sound pools its voice and
// hits draw from. Shared by every enemy of the kind (a data asset in assets/data/EnemyData/).

#include "platform/audio/AudioClip.h"

#include <string>
#include <vector>

namespace rr {

struct EnemyData {
    std::string Name;    // display name of the kind; nothing reads it
    int EnemyID = 0;     // kind id; the game manager looks up Point by it; kind 3 yells at random
    int Point = 0;       // power-bar points for a kill
    int HeadHP = 0;
    int BodyHP = 0;
    int HandsHP = 0;
    int FootHP = 0;
    std::vector<AudioClipRef> HitSFX;          // one is drawn for each hit on a part
    // Kept by the data format; nothing plays them (clutch hits, deaths, yells, falls).
    std::vector<AudioClipRef> HitChizSFX;
    std::vector<AudioClipRef> DeadSFX;
    std::vector<AudioClipRef> YellingSFX;
    std::vector<AudioClipRef> FallingSFX;
    std::vector<AudioClipRef> playerDirectSFX; // voice line when the rig heads for the enemy's stop
    std::vector<AudioClipRef> playerMoveOnSFX; // voice line when the rig has reached it
};

} // namespace rr
