/*
 * Hooks Click to the button on the same object; Click locks the button, runs the squash and
 * unlocks it when the tween completes.
 */
#include "menus/ButtonClick.h"

#include "platform/core/GameObject.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Selectable.h"
#include "services/AudioManager.h"
#include "services/VibrationManager.h"

namespace rr {

namespace {
constexpr int kSoundClick = 15;
constexpr int kLight = 0;
constexpr float kSquash = 0.2f;
constexpr float kSquashSeconds = 0.1f;
} // namespace

void ButtonClick::awake() {
    if (!clickable) return;
    MyTransform = transform();
    btn = gameObject()->getComponent<Button>();
    if (Button* b = btn.get())
        b->onClick.addListener([self = Ref<ButtonClick>(this)] {
            if (self) self->Click();
        });
}

void ButtonClick::Click() {
    Button* b = btn.get();
    Transform* t = MyTransform.get();
    if (!b || !t) return;
    // Locked before the tween starts and unlocked only in its completion callback, which checks
    // that the button still exists.
    b->interactable = false;
    defScale = t->localScale().y;
    if (VibrationManager::instance) VibrationManager::instance->DoVibrate(kLight);
    // Two yoyo loops go down and back: from scale 1 to 0.8 in 0.1 s, then to 1 again, so the lock
    // lasts about 0.2 s.
    tween::scale(t, defScale - kSquash, kSquashSeconds)
        .setLoops(2, LoopType::Yoyo)
        .onComplete([button = btn] {
            if (button) button->interactable = true;
        });
    if (!clicksfx && AudioManager::instance) AudioManager::instance->Play(kSoundClick);
}

RR_REGISTER_COMPONENT(ButtonClick, t) {
    t.field("clickable", &ButtonClick::clickable);
    t.field("clicksfx", &ButtonClick::clicksfx);
    t.action("Click", &ButtonClick::Click);
}

} // namespace rr
