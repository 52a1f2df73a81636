#pragma once
// The new-gun preview: when a level rewards a gun, the gameplay view is switched off and the
// offered gun, in front of a camera of its own, shows behind the menu (children 0 and 1 of this
// object: the stage with the gun and the preview camera).

#include "platform/core/Component.h"

namespace rr {

class Camera;
class Canvas;

class TakeNewGun : public Component {
public:
    static inline Ref<TakeNewGun> Instance;

    // The preview's parts by child index.
    static constexpr int kStageChild = 0;
    static constexpr int kCameraChild = 1;

    // --- Level data ---
    Ref<Camera> _newItemCamera;   // the preview's camera
    Ref<Camera> _normalCam;       // the menus' camera when the canvas goes back to overlay
    int GunID = 0;                // the gun this level offers; claiming it makes it owned

    // --- Runtime state (given by the menu set-up) ---
    Ref<Canvas> _canvas;          // the menu canvas
    Ref<GameObject> gameplay;     // the gameplay HUD, hidden while the preview shows

    void awake() override { Instance = this; }

    // The preview takes over the screen behind the menu.
    void ChangeCam();
    // The menu canvas back to an overlay; the preview off.
    void DisThis();

private:
    void showPreview(bool on);
};

} // namespace rr
