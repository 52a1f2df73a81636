#pragma once
// Numbers the game shares between files, named once here: the layers that show and hide enemy
// characters, and the tween ids, with which a tween started in one place is killed, paused or
// played in another.

namespace rr {

// Layers of enemy characters: shown with their stage, or hidden until the rig comes near.
// assets/project.json names them "Enemy" and "HiddenEnemy".
inline constexpr int kShownEnemyLayer = 26;
inline constexpr int kHiddenEnemyLayer = 29;

// Tween ids in use.
namespace tween_id {
inline constexpr int ShopButtonPulse = 5;
inline constexpr int SuperPowerButtonPulse = 23;
inline constexpr int RopePreviewCentreBob = 92; // paused while the player drags the rope preview
inline constexpr int RopePreviewBob = 93;       // the other pieces of the rope preview
inline constexpr int GunGridPulse = 205;        // owned items of the shop's gun grid
inline constexpr int RopeGridPulse = 206;       // owned items of the shop's rope grid
inline constexpr int CutSceneOffset0 = 340;     // the cut scenes' camera offset drifts, by shot
inline constexpr int CutSceneOffset1 = 341;
inline constexpr int CutSceneOffset2 = 342;
inline constexpr int EnemyHeadSway = 820;       // every character's idle sway; one kill stops all
inline constexpr int RandomItemFrame0 = 920;    // the three slot frames of the random item panel
inline constexpr int RandomItemFrame1 = 921;
inline constexpr int RandomItemFrame2 = 922;
} // namespace tween_id

} // namespace rr
