/*
 * Swaps the screen between play and a gun preview by switching two child objects and moving the
 * menu canvas between camera space and overlay; ChangeCam enters the preview and DisThis leaves
 * it.
 */
#include "weapon/TakeNewGun.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/ui/Canvas.h"

namespace rr {

// A missing child is skipped, so the other one still switches.
void TakeNewGun::showPreview(bool on) {
    for (int child : {kStageChild, kCameraChild})
        if (Transform* t = transform()->getChild(child)) t->gameObject()->setActive(on);
}

void TakeNewGun::ChangeCam() {
    if (gameplay) gameplay->setActive(false);
    showPreview(true);
    if (Canvas* c = _canvas.get()) {
        c->renderMode = RenderMode::ScreenSpaceCamera;
        c->worldCamera = _newItemCamera;
    }
}

// Leaves gameplay inactive; only the canvas and the two children change back.
void TakeNewGun::DisThis() {
    if (Canvas* c = _canvas.get()) {
        c->renderMode = RenderMode::ScreenSpaceOverlay;
        c->worldCamera = _normalCam;
    }
    showPreview(false);
}

RR_REGISTER_COMPONENT(TakeNewGun, t) {
    t.field("_newItemCamera", &TakeNewGun::_newItemCamera);
    t.field("_normalCam", &TakeNewGun::_normalCam);
    t.field("GunID", &TakeNewGun::GunID);
    t.action("ChangeCam", &TakeNewGun::ChangeCam);
    t.action("DisThis", &TakeNewGun::DisThis);
}

} // namespace rr
