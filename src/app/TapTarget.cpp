#include "app/TapTarget.h"

#include "level/FadeManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/window/Screen.h"

namespace rr {
namespace {
// A fade this faint no longer hides anything from the player.
constexpr float kClearFade = 0.02f;
} // namespace

bool tapPointOf(Button& button, Vec2& screen) {
    if (!button.isInteractable()) return false;
    const auto* rt = button.gameObject()->getComponent<RectTransform>();
    UiRect r;
    if (!rt || !EventSystem::screenRectOf(*rt, r)) return false;
    const Vec2 c = r.center();
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(Screen::width()) || c.y > static_cast<float>(Screen::height()))
        return false;
    // What a finger there would touch first must be this button (or its label).
    Graphic* hit = EventSystem::raycast(c);
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t == button.transform()) {
            screen = c;
            return true;
        }
    return false;
}

bool screenUncovered() {
    const FadeManager* fade = FadeManager::instance.get();
    const Graphic* image = fade ? fade->FadeUI.get() : nullptr;
    return !image || image->color.a <= kClearFade;
}

} // namespace rr
