#pragma once
// The built-in player for headless runs and tests. It plays through the same input path as a
// person: each frame it decides where the primary pointer is held (or that it is released) and
// injects that into Input; it reads the scene to choose targets and buttons but never calls the
// game. On the menus it taps buttons where they are on the screen, once they have settled: play,
// the win panel's claim, the lose panel's retry (or, after repeated losses, skip), the new-gun
// offer's claim, the random item panel's pick and the gift panel's claim; it answers the
// start-up statistics question with no.

#include "app/BotSkill.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace rr {

class Barrel;
class Button;
class Component;
class Enemy;
class GX_Baloon;
class GX_Chandelier;
class GX_Wall;
class Transform;
class TutorialObj;

class Bot {
public:
    // Called once per frame before the runtime's tick: the pointer it injects is what the game
    // sees during that frame's successor.
    void beforeFrame(float dt);

    // How long the bot keeps a target before it looks for a better one.
    float retargetSeconds = 0.6f;
    // Targets beyond this distance from the rig are left for later.
    float maxRange = 45.0f;
    // Only press play, never aim or tap anything else.
    bool idle = false;
    // Play as a person does: touch the nearest character on the screen where it is drawn,
    // knowing nothing of stops or of the gun.
    bool touch = false;
    // --hold: press play, then keep the finger down at this point while the level plays.
    std::optional<Vec2> holdAt;
    // How long a button must stay visible, reachable and still before it is tapped.
    float settleSeconds = 0.6f;
    // Losses of one level after which the lose panel's skip is tapped instead of retry.
    int retriesPerLevel = 2;
    // Where the finger goes: into Input when empty; the browser build sends it through the
    // page's touch events, the way a phone's finger reaches the game there. Returns false when
    // it could not, and the finger then goes into Input after all.
    std::function<bool(bool down, Vec2 at)> finger;
    // How long the bot looks at a tutorial hint before it does what the hint asks.
    float readHintSeconds = 1.0f;
    // Within this distance of a tutorial step not yet completed the bot holds fire.
    float waitForHintDistance = 10.0f;

    // How well it plays, 0 ... 1 (--bot-skill); 1, the default, is the bot at its best. Below 1
    // it plays as a beginner (BotSkill): it reacts later to a new target, misses its first shot
    // at it and corrects after each one, and keeps a target longer. Its draws come from a
    // generator of its own, seeded here, so the game's random numbers are the same whatever the
    // skill.
    void setSkill(float skill, std::uint64_t seed) { skill_.set(skill, seed); }
    float skill() const { return skill_.skill(); }

private:
    // Puts the primary pointer down at `at`, moves it there or lifts it.
    void press(bool down, Vec2 at);
    // Taps a settled menu button when there is one to tap; true while the menus have the pointer.
    bool playMenus(float dt);
    // The button of that name that a tap at its centre would reach now, or nullptr.
    Button* tappable(std::string_view name, Vec2& screen);
    // Taps `found` at `at` once it has stayed put for settleSeconds; true while it is handled.
    bool tapWhenSettled(Button* found, const Vec2& at, float dt);
    // While a tutorial step holds the game: reads its hint, then taps the super power button
    // when that is what the step asks; true while the tutorial has the pointer.
    bool playTutorial(float dt);
    bool superPowerHintShown() const;
    // The rig travels toward a tutorial step that will play.
    bool stepAhead();
    void aimAndFire();
    // --hold: the finger rests at holdAt whenever the level is in play.
    void holdStill();
    // The screen point to hold so that the gun, aiming through it, points at `target`.
    bool aimPoint(const Vec3& target, Vec2& screen) const;
    // The target of the next shots: with scene knowledge (nearest threat, stop first) ...
    Transform* chooseTarget();
    // ... or as a person sees it (the character drawn nearest, --bot-touch).
    Transform* chooseOnScreen();
    // Under a tutorial hint with nobody to shoot: the finger goes down mid-screen.
    bool touchWhereTheHintAsks();

    // --- Props and hostages ---
    // A barrel (or a chandelier) with a crowd of enemies within its reach, the bigger crowd
    // first: one shot there ends them all. Sets prop_ and part_; false when there is none.
    bool chooseCrowdProp();
    // A gift balloon to pop while no enemy is in reach (each pays a coin). Sets prop_ and part_.
    bool chooseBalloon();
    // Whether the prop being aimed at is still worth a shot.
    bool propTargetLive() const;
    // Whether a shot from the gun at `target` would strike a hostage on its way.
    bool hostageInLineOfFire(const Vec3& target) const;
    // Living, shown, non-hostage enemies whose body is within `reach` of `at` (horizontally when
    // `flat`).
    int crowdAround(const Vec3& at, float reach, bool flat);

    // The weaker bot: a shot of the gun since the last frame lets the beginner correct its aim.
    void noticeShots();
    // The point to aim at for the part: off by the beginner's error, as seen from the camera.
    Vec3 aimedAt(const Vec3& part) const;

    // Walls. A wall that halts the rig is shot until it falls: next to a fallen enemy lying
    // against it when there is one (the nail pins the body), else at its middle.
    GX_Wall* haltingWall();
    bool wallAimPoint(GX_Wall* wall, Vec3& target);
    // Whether the enemy stands close in front of a standing wall.
    bool againstWall(Enemy* e);

    // Super powers. With the bar full and no power running, the super power button is tapped
    // where it is on the screen; true while that tap has the pointer.
    bool tapSuperPowerWhenFull();

    Ref<Enemy> enemy_;          // the enemy being shot at
    Ref<Transform> part_;       // the part (or prop) aimed at
    Ref<Component> prop_;       // the prop being shot at, when the target is a prop
    float sinceChoice_ = 1e9f;  // seconds since the target was chosen
    int releaseFrames_ = 0;     // frames to keep the pointer up when switching targets
    bool holding_ = false;
    std::vector<Enemy*> enemies_; // kept between frames so that choosing does not allocate
    std::vector<std::pair<float, Enemy*>> ranked_; // the choice's candidates, nearest threat first
    std::vector<Enemy*> crowd_;
    std::vector<Barrel*> barrels_;
    std::vector<GX_Chandelier*> chandeliers_;
    std::vector<GX_Baloon*> balloons_;
    std::vector<Button*> buttons_;
    Ref<Button> candidate_;       // the button waiting to settle
    Vec2 candidateAt_{0};
    float candidateFor_ = 0;
    int tapFrames_ = 0;           // frames left with the finger down on a tap
    float cooldown_ = 0;          // seconds before the next tap
    std::map<int, int> losses_;   // losses seen per level number
    Ref<Object> lostScene_;       // the lose panel counted last (one count per loss)
    BotSkill skill_;
    float reactionLeft_ = 0;      // seconds before firing at the target just chosen
    int shotsSeen_ = 0;           // the gun's shot count when last looked at
    float frameSeconds_ = 0;      // the frame being decided
    float hintFor_ = 0;           // seconds the current tutorial hint has been up
    std::vector<TutorialObj*> steps_;
    std::vector<GX_Wall*> walls_;
    int powerTapFrames_ = 0;      // frames left of the super power tap (down, then up)
    Vec2 powerTapAt_{0};
};

} // namespace rr
