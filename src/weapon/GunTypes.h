#pragma once
// Small shared enums of the weapon subsystem.

#include "platform/ui/Sprite.h"

namespace rr {

enum class GunType { Crossbow = 0, Nerf = 1, Other = 2 };
enum class GunMode { UseAnimation = 0, UseTransform = 1 };
enum class AnimationType { None = 0, Idle = 1, Fire = 2 };

} // namespace rr
