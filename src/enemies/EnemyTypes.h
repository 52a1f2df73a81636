#pragma once
// Shared enums of enemy characters: face gestures and emote bubbles.

namespace rr {

enum class FaceGesture { Normal = 0, Happy = 1, Angry = 2, Sad = 3, Dead = 4 };
enum class Emote { Angry = 0, Nervous = 1, Shocked = 2 };


} // namespace rr
