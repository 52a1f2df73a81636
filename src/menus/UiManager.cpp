#include "menus/UiManager.h"

#include "level/GX_LevelInfo.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/save/SaveStore.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/AudioManager.h"
#include "services/GameConstants.h"
#include "services/VibrationManager.h"
#include "weapon/GunMovement.h"
#include "weapon/PlayerManager.h"
#include "weapon/RopeGun.h"

namespace rr {

void UiManager::awake() {
    instance = this;
    SettingOn = false;
}

void UiManager::showPanel(int index, bool show) {
    if (index < 0 || index >= static_cast<int>(UiPanel.size())) return;
    if (Transform* p = UiPanel[static_cast<std::size_t>(index)].get()) p->gameObject()->setActive(show);
}

void UiManager::OnPlayBtn() {
    if (GameManager* gm = GameManager::instance.get()) {
        gm->enableARP = true;
        gm->startGame = true;
    }
    if (GX_LevelInfo::instance) GX_LevelInfo::instance->CameraOn(true, false, false);
    if (playBtn) playBtn->setActive(false);
    TweenSequence seq = tween::sequence(gameObject());
    if (logoUI) {
        Ref<GameObject> logo = logoUI;
        seq.append(tween::scale(logo->transform(), 0.0f, 0.1f).onComplete([logo] {
            if (logo) logo->setActive(false);
        }));
    }
    seq.appendCallback([self = Ref<UiManager>(this)] {
        if (self && self->SettingOn) self->SettingOn = false;
    });
    if (handUI) seq.append(tween::scale(handUI->transform(), 0.0f, 0.1f));
    seq.appendCallback([self = Ref<UiManager>(this)] {
        if (self) self->UiTweenComplete();
    });
}

void UiManager::UiTweenComplete() {
    if (Items) Items->setActive(false);
    if (_ropeGun) _ropeGun->setEnabled(true);
    showPanel(3, true);
    if (UiPanel.size() > 3 && UiPanel[3]) tween::scale(UiPanel[3].get(), 1.0f, 0.1f);
    GameManager* gm = GameManager::instance.get();
    PlayerManager* loadout = PlayerManager::Instance.get();
    if (gm && loadout) gm->Upgrade(loadout->GunPower);
    if (gm) gm->playerMovement = playerMovement;
    if (_ropeGun && loadout) _ropeGun->firedelay = loadout->GunFireDelay;
    if (gm) gm->LoadPower();
    if (playerMovement) playerMovement->SetEnemyTargets();
    startSequence(delayForceOffUI());
    if (logoUI) logoUI->setActive(false);
    if (handUI) handUI->gameObject()->setActive(false);
    showPanel(5, false);
}

Sequence UiManager::delayForceOffUI() {
    co_await wait(0.5f);
    if (logoUI) logoUI->setActive(false);
    if (handUI) handUI->gameObject()->setActive(false);
    showPanel(5, false);
}

void UiManager::LevelFinish(int id) {
    if (id == 2) {
        SaveStore& store = SaveStore::instance();
        if (store.fileExists() && store.keyExists("qzTarnwickDoubleLose"))
            store.save("qzTarnwickDoubleLose", store.loadInt("qzTarnwickDoubleLose").valueOr(0) + 1);
        showPanel(2, true);
    }
    if (playerMovement) playerMovement->setEnabled(false);
    if (_ropeGun) _ropeGun->setEnabled(false);
    FinishGame = true;
    showPanel(3, false);
    if (id == 1) {
        ShowFinishPanel();
        showPanel(1, true);
    }
    if (VibrationManager::instance) VibrationManager::instance->DoVibrate(2);
}

void UiManager::ShowFinishPanel() {
    if (VibrationManager::instance) VibrationManager::instance->DoVibrate(2);
    if (GX_LevelInfo::instance) GX_LevelInfo::instance->winEvent.invoke();
    if (AudioManager::instance) AudioManager::instance->Play(19);
}

void UiManager::HasPower() {
    if (_gamePlayBtns.size() < 2 || !_gamePlayBtns[1]) return;
    tween::scale(_gamePlayBtns[1]->transform(), 1.2f, 0.2f)
        .setEase(Ease::InOutBounce)
        .setLoops(-1, LoopType::Yoyo)
        .setId(tween_id::SuperPowerButtonPulse);
}

void UiManager::ChangePowerSprite(const SpriteRef& sprite) {
    if (_gamePlayBtns.size() > 1 && _gamePlayBtns[1])
        if (auto* img = _gamePlayBtns[1]->gameObject()->getComponent<Image>()) img->sprite = sprite;
    if (_powerEnable)
        if (auto* img = _powerEnable->gameObject()->getComponent<Image>()) img->sprite = sprite;
}

float UiManager::GetCameraY() const {
    if (!GX_LevelInfo::instance || !GX_LevelInfo::instance->mainCamera) return 0;
    return GX_LevelInfo::instance->mainCamera->transform()->localEulerAngles().y;
}

RR_REGISTER_COMPONENT(UiManager, t) {
    t.field("UiPanel", &UiManager::UiPanel);
    t.field("_gamePlayBtns", &UiManager::_gamePlayBtns);
    t.field("_powerEnable", &UiManager::_powerEnable);
    t.field("logoUI", &UiManager::logoUI);
    t.field("handUI", &UiManager::handUI);
    t.field("Items", &UiManager::Items);
    t.field("playBtn", &UiManager::playBtn);
    t.field("playerMovement", &UiManager::playerMovement);
    t.field("_ropeGun", &UiManager::_ropeGun);
    t.action("OnPlayBtn", &UiManager::OnPlayBtn);
}

} // namespace rr
