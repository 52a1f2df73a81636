/*
 * Works through a menu walk as a queue of steps, each a function called once per frame until it
 * returns true. start() only fills the queue; beforeFrame() runs the current step, times it and
 * fails the walk when it takes too long. Steps that tap go through tapNow(), which presses the
 * pointer and leaves the release to later beforeFrame() calls. Balances and owned items noted by
 * one step are compared by a later one, so the order of the queue matters. Once the queue is
 * finished, the same call reports on the levels being played.
 */
#include "app/UiWalk.h"
#include "app/TapTarget.h"

#include "level/FadeManager.h"
#include "level/GX_LevelInfo.h"
#include "menus/ShopPanelManager.h"
#include "menus/UiManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/window/Screen.h"
#include "weapon/PlayerManager.h"
#include "weapon/RopeGunMover.h"

#include <cstdio>

namespace rr {

namespace {
// The pointer is down for this many ticks: beforeFrame counts 2, 1, 0 and releases at 0.
constexpr int kTapFrames = 2;
constexpr float kStillPixels = 2.0f;
constexpr const char* kTrackingNo = "TrackingNoButton";

// Flushed line by line, so the output is there at once even when stdout goes to a pipe or a file.
void say(const std::string& line) {
    std::printf("walk: %s\n", line.c_str());
    std::fflush(stdout);
}

std::string hex(const Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

// The search starts at the parent, so an object's own name does not count. An empty ancestor
// accepts any object.
bool below(const Transform* t, const std::string& ancestor) {
    if (ancestor.empty()) return true;
    for (const Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
        if (p->gameObject()->name == ancestor) return true;
    return false;
}

// The button of that name (below an object named `under`) that a tap at its centre would reach.
Button* reachable(const std::string& name, const std::string& under, Vec2& screen) {
    // Several buttons may share a name, so the search goes on past those that cannot be tapped
    // now. `screen` is set only when a button is returned.
    std::vector<Button*> buttons;
    findObjectsOfType(buttons);
    for (Button* b : buttons)
        if (b->gameObject()->name == name && below(b->transform(), under) && tapPointOf(*b, screen)) return b;
    return nullptr;
}

ShopPanelManager* grid(bool guns) {
    std::vector<ShopPanelManager*> grids;
    findObjectsOfType(grids);
    for (ShopPanelManager* g : grids)
        if (g->GunPanel == guns) return g;
    return nullptr;
}

// Entries whose flag is false are left out; without a PlayerManager the list is empty.
std::vector<int> ownedIds(bool guns) {
    std::vector<int> ids;
    if (const PlayerManager* loadout = PlayerManager::Instance.get())
        for (const auto& [id, on] : guns ? loadout->PlayerGuns : loadout->PlayerProjectiles)
            if (on) ids.push_back(id);
    return ids;
}

// -1 stands for "no UiManager", so a report can still be printed.
int coins() { return UiManager::instance ? UiManager::instance->coin : -1; }
} // namespace

std::vector<std::string> UiWalk::names() { return {"shop"}; }

void UiWalk::tap(std::string name, std::string under) {
    // Built before the lambda below moves `name` and `under` away.
    const std::string what = "tap " + name + (under.empty() ? "" : " in " + under);
    steps_.push_back({what, [name = std::move(name), under = std::move(under)](UiWalk& w, float dt) {
                          return w.tapNow(name, under, dt);
                      }});
}

void UiWalk::waitSeconds(float s) {
    // inStep_ starts from 0 with each step. A wait longer than stepTimeout would fail the walk
    // instead of ending.
    steps_.push_back({"wait", [s](UiWalk& w, float) { return w.inStep_ >= s; }});
}

void UiWalk::waitUntil(std::string what, std::function<bool()> pred) {
    steps_.push_back({std::move(what), [pred = std::move(pred)](UiWalk&, float) { return pred(); }});
}

void UiWalk::act(std::string what, std::function<void()> fn) {
    steps_.push_back({std::move(what), [fn = std::move(fn)](UiWalk&, float) {
                          fn();
                          return true;
                      }});
}

// An unknown name leaves the queue empty, so finished() is true at once.
bool UiWalk::start(const std::string& name) {
    steps_.clear();
    next_ = 0;
    if (name != "shop") return false;
    // Buys a random item of a grid at its price and taps it, reporting what changed.
    auto buy = [this](bool guns) {
        const std::string page = guns ? "GunPage" : "RopePage";
        tap(guns ? "GunsTab" : "RopesTab", "ShopPanel");
        waitSeconds(0.8f);
        // Has to run before the unlock tap, since the report finds the new item and the price paid
        // by comparing with these values.
        act("note the balance", [this, guns] {
            coinsBefore_ = coins();
            ownedBefore_ = ownedIds(guns);
        });
        tap("UnlockButton", page);
        // The pause comes before the poll, which would end at once if BlockPanelStatus() were
        // still false.
        waitSeconds(0.3f);
        waitUntil("the roulette ends", [] { return UiManager::instance && !UiManager::instance->BlockPanelStatus(); });
        // The steps run long after this lambda has returned, so the id lives in shared storage:
        // the report writes it and the tap after it reads it. Each purchase has its own, and -1
        // means nothing new.
        auto unlocked = std::make_shared<int>(-1);
        act("report the unlock", [this, guns, unlocked] {
            // With 0 and 3 owned before and 0, 3 and 5 now, this finds 5.
            for (int id : ownedIds(guns))
                if (std::find(ownedBefore_.begin(), ownedBefore_.end(), id) == ownedBefore_.end()) *unlocked = id;
            const ShopPanelManager* g = grid(guns);
            std::string look;
            if (!guns)
                if (GameObject* item = findObject("Rope " + std::to_string(*unlocked)))
                    if (Transform* swatch = item->transform()->getChild(ShopPanelManager::kItemIconChild))
                        if (const Image* img = swatch->gameObject()->getComponent<Image>()) look = ", swatch " + hex(img->color);
            say(format("unlocked {} {}: coins {} -> {} (price {}){}", guns ? "gun" : "rope", *unlocked, coinsBefore_, coins(),
                       g ? g->CoinNeed : -1, look));
        });
        // Not queued with tap(), because the name is known only once the unlock is reported. Gun
        // names count from one and rope names use the id itself: id 4 is "ITEM :: Gun-5" or "Rope
        // 4".
        steps_.push_back({"tap the unlocked item", [guns, unlocked, page](UiWalk& w, float dt) {
                              if (*unlocked < 0) return true; // nothing new: reported above
                              const std::string item =
                                  guns ? "ITEM :: Gun-" + std::to_string(*unlocked + 1) : "Rope " + std::to_string(*unlocked);
                              return w.tapNow(item, page, dt);
                          }});
        waitSeconds(0.6f);
        act("report the choice", [guns] {
            const PlayerManager* loadout = PlayerManager::Instance.get();
            if (!loadout) return;
            if (guns) say(format("selected gun {}", loadout->gunID));
            else say(format("selected rope {}", loadout->ProjectileId));
        });
    };
    // The start-up question about play statistics comes first on a fresh install: answer no.
    steps_.push_back({"the start screen", [](UiWalk& w, float dt) {
                          Vec2 at;
                          // The result of the tap is ignored and the step goes on, so it ends only
                          // when the play button itself can be reached, whether or not the
                          // question appeared.
                          if (reachable(kTrackingNo, "", at)) {
                              w.tapNow(kTrackingNo, "", dt);
                              return false;
                          }
                          return screenUncovered() && reachable("PlayButton", "", at) != nullptr;
                      }});
    act("report the start", [] { say(format("start: coins {}", coins())); });
    tap("ShopButton");
    waitSeconds(0.6f);
    buy(true);
    buy(false);
    tap("BackButton", "ShopPanel");
    waitSeconds(0.5f);
    // Two panels have a button of this name; the panel given tells them apart.
    tap("UpgradeButton", "StartPanel");
    waitSeconds(0.6f);
    act("note the balance", [this] { coinsBefore_ = coins(); });
    tap("UpgradeButton", "UpgradePanel");
    waitSeconds(0.4f);
    act("report the upgrade", [this] {
        const PlayerManager* loadout = PlayerManager::Instance.get();
        say(format("upgraded to level {}: coins {} -> {}", loadout ? loadout->PlayerLevel : -1, coinsBefore_, coins()));
    });
    tap("BackButton", "UpgradePanel");
    waitSeconds(0.4f);
    tap("PlayButton");
    act("done", [] { say("menus done"); });
    return true;
}

// True only in the frame that presses. Until then it is called every frame and measures how long
// the same button has stayed tappable; a fade or a covered button starts the wait again.
bool UiWalk::tapNow(const std::string& name, const std::string& under, float dt) {
    if (!screenUncovered()) {
        candidate_.reset();
        return false;
    }
    Vec2 at(0);
    Button* b = reachable(name, under, at);
    if (!b) {
        candidate_.reset();
        return false;
    }
    // The distance is taken from where the wait began, not from the last frame, so a slow slide
    // adds up and restarts it once it passes kStillPixels.
    if (candidate_ != Ref<Button>(b) || glm::length(at - candidateAt_) > kStillPixels) {
        candidate_ = b;
        candidateAt_ = at;
        candidateFor_ = 0;
        return false;
    }
    // The frame that first sees the button counts as 0. With frames of 0.1 s and settleSeconds at
    // 0.35, the press comes on the fifth frame.
    candidateFor_ += dt;
    if (candidateFor_ < settleSeconds) return false;
    Input::setPointer(true, at);
    tapAt_ = at;
    tapFrames_ = kTapFrames;
    candidate_.reset();
    log::debug("walk: taps {} at {}, {}", name, at.x, at.y);
    return true;
}

bool UiWalk::beforeFrame(float dt) {
    // A press is finished before any step runs, so the next step never starts with the pointer
    // down.
    if (tapFrames_ > 0) {
        if (--tapFrames_ == 0) Input::setPointer(false, tapAt_);
        return true;
    }
    if (finished()) {
        report();
        return false;
    }
    inStep_ += dt;
    // A reference into steps_, so a running step must not add to the queue.
    Step& step = steps_[next_];
    if (step.run(*this, dt)) {
        ++next_;
        inStep_ = 0;
    } else if (inStep_ > stepTimeout) {
        say("failed: " + step.what);
        failed_ = true;
        // Jumping to the end skips the remaining steps, and failed_ keeps report() silent
        // afterwards.
        next_ = steps_.size();
    }
    // Still true after a last step that tapped, until its release.
    return !finished() || tapFrames_ > 0;
}

void UiWalk::report() {
    // Once per level played after the walk: the rig it starts with (before any pop-up prize),
    // and the colour its rope projectiles fly in.
    GX_LevelInfo* info = GX_LevelInfo::instance.get();
    const PlayerManager* loadout = PlayerManager::Instance.get();
    if (!info || !loadout || failed_) return;
    const UiManager* menu = UiManager::instance.get();
    // Compared by object, so a new GX_LevelInfo is reported again. Until InitComplete is set, the
    // check is repeated each frame.
    if (startedScene_ != Ref<Object>(info) && menu && menu->InitComplete) {
        startedScene_ = Ref<Object>(info);
        say(format("level {}: starts with rig {}", info->levelIndex, loadout->gunID));
    }
    if (reportedScene_ == Ref<Object>(info)) return;
    std::vector<RopeGunMover*> ropes;
    findObjectsOfType(ropes);
    // Marked as reported only when an active rope is found; before that, each frame searches
    // again.
    for (const RopeGunMover* r : ropes) {
        if (!r->gameObject()->activeInHierarchy()) continue;
        say(format("level {}: rope {}, projectile colour {}", info->levelIndex, loadout->ProjectileId, hex(r->RopeColor)));
        reportedScene_ = Ref<Object>(info);
        return;
    }
}

} // namespace rr
