#pragma once
// Module state that belongs to one run of the game rather than to the process: a load's last
// error, what was read from the assets folder, the save store's copy of its file, a factor
// every enemy shares. Objects come and go with their scenes, but such values would otherwise
// carry over from one Runtime to the next (one test to the next, a game started again in the
// same process), or from one level to the next.
//
// A module says once, next to its state, how to put it back:
//
//   RR_RESET_ON_NEW_RUNTIME { g_lastError.clear(); }
//   RR_RESET_ON_SCENE_LOAD { SomeComponent::sharedFactor = 1; }
//
// Creating a Runtime runs every hook (a new runtime starts a new scene as well). Replacing the
// active scene runs the scene-load hooks, once the old scene's objects are destroyed and before
// the new scene's objects wake. Hooks run in registration order, which follows static
// initialisation, so each hook resets its own module's state and reads no other.

namespace rr {

enum class ResetWhen { NewRuntime, SceneLoad };

namespace state_reset {
// Registers a hook (from a static initialiser); returns true.
bool add(ResetWhen when, void (*reset)());
// Runs the hooks: NewRuntime runs all of them, SceneLoad the scene-load ones.
void run(ResetWhen when);
} // namespace state_reset

} // namespace rr

#define RR_RESET_CONCAT_INNER(a, b) a##b
#define RR_RESET_CONCAT(a, b) RR_RESET_CONCAT_INNER(a, b)
#define RR_RESET_HOOK(when)                                                                          \
    static void RR_RESET_CONCAT(rrReset_, __LINE__)();                                               \
    [[maybe_unused]] static const bool RR_RESET_CONCAT(rrResetRegistered_, __LINE__) =               \
        ::rr::state_reset::add(when, &RR_RESET_CONCAT(rrReset_, __LINE__));                          \
    static void RR_RESET_CONCAT(rrReset_, __LINE__)()

// The body that follows puts state back when a Runtime is created.
#define RR_RESET_ON_NEW_RUNTIME RR_RESET_HOOK(::rr::ResetWhen::NewRuntime)
// The body that follows puts state back when a Runtime is created and at every scene load.
#define RR_RESET_ON_SCENE_LOAD RR_RESET_HOOK(::rr::ResetWhen::SceneLoad)
