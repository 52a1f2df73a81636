#pragma once
// Numbers the game shares between files, named once here: the layers that show and hide enemy
// characters, the tween ids, with which a tween started in one place is killed, paused or
// played in another, the sound ids of the level's sound table and the vibration levels.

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

// Sounds of the shared channel (`AudioManager::Play`), by what they mark. The ids index the
// sound table every level's audio manager carries.
namespace sound_id {
inline constexpr int DoorOpens = 6;
inline constexpr int ButtonClick = 15;
inline constexpr int TargetFigureShot = 17;
inline constexpr int PowerReady = 18;         // the bar fills (or stays full), a power is armed
inline constexpr int LevelWon = 19;
inline constexpr int LevelLost = 20;
inline constexpr int CoinsCountUp = 21;
inline constexpr int GunUpgraded = 22;
inline constexpr int ShopUnlockLanded = 23;   // the random unlock stops on its item
inline constexpr int RewardClaimed = 24;
inline constexpr int NotEnoughCoins = 25;
inline constexpr int ShopTabChosen = 26;
inline constexpr int CoinReachesCounter = 27;
inline constexpr int ShopItemSelected = 28;
inline constexpr int ShopItemLocked = 29;
inline constexpr int NothingLeftToBuy = 30;   // all unlocked, or the upgrade at its maximum
inline constexpr int SpecialPowerPressed = 31;
inline constexpr int RandomPickStep = 33;     // one tick of a roulette
inline constexpr int GiftPanelOpens = 34;
inline constexpr int CageDrops = 39;          // the first cut scene
} // namespace sound_id

// Save keys that more than one part of the game reads or writes.
namespace save_key {
inline constexpr const char* DoubleLose = "qzTarnwickDoubleLose"; // the losing streak
inline constexpr const char* PlayerId = "qzTarnwickPlayerID";     // the rig the level plays
} // namespace save_key

// Strengths of `VibrationManager::DoVibrate`.
namespace vibration {
inline constexpr int Light = 0;
inline constexpr int Medium = 1;
inline constexpr int Strong = 2;
} // namespace vibration

} // namespace rr
