/*
 * Takes a choice of tab, gun or rope through to the page, the preview model, the rope colour and
 * the list scroll. Setup has two steps: awake finds the preview root, and Init, a short delay
 * after start, wires the tab buttons and collects the models. Until Init clears FirstTime,
 * onEnable leaves the models alone. The chosen gun is not stored here: SelectGun writes it to
 * PlayerManager and the preview is redrawn from there, so the write has to come first.
 */
#include "menus/ShopManager.h"

#include "level/GX_LevelInfo.h"
#include "level/GameManager.h"
#include "menus/UiManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiTweens.h"
#include "services/AudioManager.h"
#include "services/GameConstants.h"
#include "weapon/PlayerManager.h"

#include <string>

namespace rr {

namespace {
constexpr int kSoundTab = 26;
// Seconds between start and Init. Init reads UiManager, PlayerManager and GameManager, so their
// instances have to be set by then, or the coin text and rope tint are skipped and gun 0 is shown.
constexpr float kInitDelay = 0.2f;
// Degrees the gun preview turns per unit of "Mouse X" per second of the frame.
constexpr float kRotateSpeed = 800;
constexpr int kFreeCoinsFromShop = 1;

// Passes null through, so a gap at one level of the preview tree gives null at the next lookup.
GameObject* childObject(GameObject* parent, int index) {
    if (!parent) return nullptr;
    Transform* t = parent->transform()->getChild(index);
    return t ? t->gameObject() : nullptr;
}
} // namespace

// The preview root is looked up once, here. If GX_LevelInfo has no instance yet, the root stays
// null and Init later finds no models under it.
void ShopManager::awake() {
    Instance = this;
    const GX_LevelInfo* info = GX_LevelInfo::instance.get();
    Shop3dItemsPrnt = info ? childObject(info->shop3DItems.get(), kShopPreviewsChild) : nullptr;
    if (!Shop3dItemsPrnt) log::warningOn(gameObject(), "the level has no shop preview set-up (shop3DItems' child {})", kShopPreviewsChild);
}

void ShopManager::onDestroy() {
    // Another shop may have taken over Instance by the time this one is destroyed, so it is
    // cleared only if it still points here.
    if (Instance == Ref<ShopManager>(this)) Instance.reset();
}

void ShopManager::onEnable() {
    if (UiManager* menu = UiManager::instance.get()) menu->ToggleShopCam(true);
    if (Shop3dItemsPrnt) Shop3dItemsPrnt->setActive(true);
    // On the first opening the model list is still empty and Init does this work. Later openings
    // refresh the gun and the coin text, since both can change while the shop is closed.
    if (!FirstTime) {
        Clear3DGun();
        if (ShopRope3D) ShopRope3D->setActive(true);
        showCurrentGun();
        if (CoinText && UiManager::instance) CoinText->text = std::to_string(UiManager::instance->coin);
    }
}

void ShopManager::onDisable() {
    if (UiManager* menu = UiManager::instance.get()) menu->ToggleShopCam(false);
    // The set-up may already be gone while the scene unloads.
    if (Shop3dItemsPrnt) Shop3dItemsPrnt->setActive(false);
}

void ShopManager::start() { startSequence(DelayInit()); }

Sequence ShopManager::DelayInit() {
    co_await wait(kInitDelay);
    Init();
}

void ShopManager::Init() {
    if (CoinText && UiManager::instance) CoinText->text = std::to_string(UiManager::instance->coin);
    // The listener holds a Ref and tests it on each click, so a button that outlives the shop does
    // nothing. Init must run only once: a second run would add another listener to each tab.
    auto wire = [this](int tab, void (ShopManager::*handler)()) {
        if (tab >= static_cast<int>(_shopTabButtons.size()) || !_shopTabButtons[static_cast<std::size_t>(tab)]) {
            log::warningOn(gameObject(), "the shop has no tab button {}", tab);
            return;
        }
        _shopTabButtons[static_cast<std::size_t>(tab)]->onClick.addListener([self = Ref<ShopManager>(this), handler] {
            if (self) (self.get()->*handler)();
        });
    };
    wire(kGunTab, &ShopManager::OnGunPanelClick);
    wire(kRopeTab, &ShopManager::OnRopeBtnClick);
    ShopGun3DPrnt = childObject(Shop3dItemsPrnt.get(), kGunPreviewsChild);
    ShopGun3D.clear();
    // The position in this list is used as the gun id, so the order of the children must match the
    // loadout's ids.
    if (GameObject* guns = ShopGun3DPrnt.get())
        for (Transform* c : guns->transform()->children()) ShopGun3D.emplace_back(c->gameObject());
    ShopRope3DPrnt = childObject(Shop3dItemsPrnt.get(), kRopePreviewChild);
    ShopRope3D = childObject(ShopRope3DPrnt.get(), 0);
    Clear3DGun();
    if (ShopRope3D) ShopRope3D->setActive(true);
    showCurrentGun();
    // The rope starts in the colour already chosen, so the preview never shows a colour the
    // next shot will not have.
    if (const PlayerManager* loadout = PlayerManager::Instance.get()) tintRope(loadout->ProjectileId, 0);
    FirstTime = false;
}

// Shows the model for the loadout's gunID, or model 0 without a loadout. It hides nothing, so
// callers run Clear3DGun first or two guns would overlap.
void ShopManager::showCurrentGun() {
    const PlayerManager* loadout = PlayerManager::Instance.get();
    const int id = loadout ? loadout->gunID : 0;
    if (id < 0 || id >= static_cast<int>(ShopGun3D.size())) {
        log::warningOn(gameObject(), "no shop preview for gun {} ({} previews)", id, ShopGun3D.size());
        return;
    }
    if (GameObject* preview = ShopGun3D[static_cast<std::size_t>(id)].get()) preview->setActive(true);
}

void ShopManager::update() {
    if (Input::getKeyDown(KeyCode::Escape)) OnBackBtnClick();
}

void ShopManager::OnBackBtnClick() {
    if (UiManager* menu = UiManager::instance.get()) menu->CheckCoinShop();
    // Deactivating the object closes the shop: onDisable then switches off the camera and the
    // previews.
    gameObject()->setActive(false);
}

void ShopManager::OnGunPanelClick() {
    if (AudioManager::instance) AudioManager::instance->Play(kSoundTab);
    SelectTabSprite(kGunTab);
}

void ShopManager::OnRopeBtnClick() {
    if (AudioManager::instance) AudioManager::instance->Play(kSoundTab);
    SelectTabSprite(kRopeTab);
}

// Resets all tabs and pages before switching one on, so the previous one cannot stay selected. An
// id outside the lists leaves the pages closed and the gun previews showing.
void ShopManager::SelectTabSprite(int tabID) {
    const Color off = btnColor.size() > 0 ? btnColor[0] : Color::white();
    const Color on = btnColor.size() > 1 ? btnColor[1] : Color::white();
    for (auto& b : _shopTabButtons)
        if (b)
            if (Image* img = b->gameObject()->getComponent<Image>()) img->color = off;
    for (auto& p : _panels)
        if (p) p->setActive(false);
    if (tabID >= 0 && tabID < static_cast<int>(_panels.size()) && _panels[static_cast<std::size_t>(tabID)])
        _panels[static_cast<std::size_t>(tabID)]->setActive(true);
    if (tabID >= 0 && tabID < static_cast<int>(_shopTabButtons.size()) && _shopTabButtons[static_cast<std::size_t>(tabID)])
        if (Image* img = _shopTabButtons[static_cast<std::size_t>(tabID)]->gameObject()->getComponent<Image>()) img->color = on;
    if (ShopRope3DPrnt) ShopRope3DPrnt->setActive(tabID == kRopeTab);
    if (ShopGun3DPrnt) ShopGun3DPrnt->setActive(tabID != kRopeTab);
}

void ShopManager::Clear3DGun() {
    for (auto& g : ShopGun3D)
        if (g) g->setActive(false);
}

// The loadout is updated between hiding and showing because showCurrentGun reads gunID back from
// it.
void ShopManager::SelectGun(int GunID) {
    Clear3DGun();
    if (PlayerManager* loadout = PlayerManager::Instance.get()) loadout->ChoosePlayerGun(GunID);
    showCurrentGun();
    scrollTo(kGunTab, GunID);
}

void ShopManager::SelectProjectile(int pID) {
    if (ShopRope3D) ShopRope3D->setActive(true);
    tintRope(pID, kSelectScrollSeconds);
    if (PlayerManager* loadout = PlayerManager::Instance.get()) loadout->SelectRope(pID, true);
    scrollTo(kRopeTab, pID);
}

// Colours the rope through its shared material, so whatever else uses that material changes too.
// Zero seconds sets the colour at once, as Init does; a longer time fades to it. An id outside
// AllColor leaves the colour as it was.
void ShopManager::tintRope(int pID, float seconds) {
    const GameManager* gm = GameManager::instance.get();
    GameObject* rope = ShopRope3D.get();
    if (!gm || !rope || pID < 0 || pID >= static_cast<int>(gm->AllColor.size())) return;
    MeshRenderer* r = rope->getComponentInChildren<MeshRenderer>(true);
    MaterialRef m = r ? r->sharedMaterialRef() : nullptr;
    if (!m) return;
    const Color to = gm->AllColor[static_cast<std::size_t>(pID)];
    if (seconds <= 0) m->color = to;
    else tween::color(r, m, to, seconds);
}

// The tween can outlive the view, so both callbacks test a Ref before touching it. grid must not
// be negative; the callers pass the tab constants.
void ShopManager::scrollTo(int grid, int itemId) {
    if (grid >= static_cast<int>(scrollRect.size()) || !scrollRect[static_cast<std::size_t>(grid)]) return;
    ScrollRect* view = scrollRect[static_cast<std::size_t>(grid)].get();
    Ref<ScrollRect> ref = view;
    tween::to<float>(
        view, [ref] { return ref ? ref->verticalNormalizedPosition() : 1.0f; },
        [ref](float v) {
            if (ref) ref->setVerticalNormalizedPosition(v);
        },
        GetAutoScrollValue(itemId), kSelectScrollSeconds)
        .setEase(Ease::Linear);
}

// Maps an item id to a scroll position in fixed steps: 5 gives 1, 6 gives 0.6, 10 gives 0.12 and
// 11 gives 0. The limits are not measured from the grid, so a new layout needs new ones.
float ShopManager::GetAutoScrollValue(int vl) {
    if (vl <= 5) return 1.0f;
    if (vl <= 8) return 0.6f;
    if (vl <= 10) return 0.12f;
    return 0.0f;
}

void ShopManager::ItemRotate() {
    const PlayerManager* loadout = PlayerManager::Instance.get();
    const int id = loadout ? loadout->gunID : 0;
    if (id < 0 || id >= static_cast<int>(ShopGun3D.size()) || !ShopGun3D[static_cast<std::size_t>(id)]) return;
    // Mouse X at 0.5 in a frame of 0.02 s turns the gun by -(0.5 * 0.02 * 800) = -8 degrees.
    ShopGun3D[static_cast<std::size_t>(id)]->transform()->rotate(Vec3(0, 1, 0),
                                                                 -(Input::getAxis("Mouse X") * Time::deltaTime() * kRotateSpeed));
}

// Pausing keeps the bob tween alive, so OnRopeDrop can resume it; a killed tween would leave
// nothing to play.
void ShopManager::OnRopeDrag() { tween::pause(tween_id::RopePreviewCentreBob); }
void ShopManager::OnRopeDrop() { tween::play(tween_id::RopePreviewCentreBob); }

void ShopManager::OnFreeCoinBtnClick() {
    const UiManager* menu = UiManager::instance.get();
    if (menu && menu->BlockPanelStatus()) return;
    OnFreeCoinFinishAd();
}

void ShopManager::OnFreeCoinFinishAd() {
    if (UiManager* menu = UiManager::instance.get()) menu->CoinCollecct(kFreeCoinsFromShop);
}

// The quoted names are the registered keys, separate from the C++ names, so renaming a member does
// not require a new key. Init already attaches the two tab handlers; a tab button also bound to
// these actions would run them twice.
RR_REGISTER_COMPONENT(ShopManager, t) {
    t.field("CoinText", &ShopManager::CoinText);
    t.field("_shopTabButtons", &ShopManager::_shopTabButtons);
    t.field("_panels", &ShopManager::_panels);
    t.field("btnColor", &ShopManager::btnColor);
    t.field("scrollRect", &ShopManager::scrollRect);
    t.action("OnBackBtnClick", &ShopManager::OnBackBtnClick);
    t.action("OnGunPanelClick", &ShopManager::OnGunPanelClick);
    t.action("OnRopeBtnClick", &ShopManager::OnRopeBtnClick);
    t.action("SelectTabSprite", &ShopManager::SelectTabSprite);
    t.action("SelectGun", &ShopManager::SelectGun);
    t.action("SelectProjectile", &ShopManager::SelectProjectile);
    t.action("ItemRotate", &ShopManager::ItemRotate);
    t.action("OnRopeDrag", &ShopManager::OnRopeDrag);
    t.action("OnRopeDrop", &ShopManager::OnRopeDrop);
    t.action("OnFreeCoinBtnClick", &ShopManager::OnFreeCoinBtnClick);
}

} // namespace rr
