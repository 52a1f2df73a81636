#pragma once
// The random item panel of the start screen: three slots show three distinct prizes drawn from
// the guns the player has never owned and the extra super powers on offer; the pick button runs
// a short highlight roulette over the slots and lands on one. A gun prize is this level's gun
// (not saved); a power prize arms the extra power and fills the bar. A king behind the panel
// celebrates and the panel closes a second later.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/sequence/Sequence.h"
#include "platform/ui/Sprite.h"

#include <string>
#include <utility>
#include <vector>

namespace rr {

class Button;
class Image;

class RandomGunManager : public Component {
public:
    static inline Ref<RandomGunManager> Instance;

    static constexpr int kSlots = 3;
    // Child positions of shop3DItems the code reads.
    static constexpr int kCelebrationsChild = 3;  // of shop3DItems: one child is shown per win
    static constexpr int kKingHolderChild = 4;    // of shop3DItems; its child 1 is the king
    static constexpr int kKingChild = 1;

    // A candidate or prize: its key (rig name or power name, "-", pass) and its picture.
    using Entry = std::pair<std::string, SpriteRef>;

    // --- Level data ---
    std::vector<Ref<Image>> RndItemImageUI;   // the prize pictures of slots 0, 1, 2
    std::vector<Ref<Image>> RndItemBorder;    // the slot frames (the roulette highlights them)
    SpriteRef SelectedRndSprite;              // frame art of the winning slot
    Ref<Button> rndBtn;                       // the pick button
    Ref<Transform> exitBtn;                   // the close button
    Ref<GameObject> LOGO;                     // the menu logo, hidden while the panel is open

    // --- Runtime state ---
    Ref<Transform> ShopPrnt;                  // GX_LevelInfo.shop3DItems
    Ref<Transform> KingGm;                    // the king character (an animator)
    std::vector<Entry> selectItems;           // the three prizes, in slot order
    std::vector<Entry> items;                 // the candidates, in insertion order
    int savedIndex = 0;                       // position of the next candidate added
    std::vector<int> indexArray;              // positions in items not drawn yet
    int lastWin = -1;                         // the slot the last roulette landed on

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void onDestroy() override;

    bool CheckVisibale();
    void AddGun(int factor);
    void AddSuperPower(int factor);
    void WeightCalculation();
    void DelayExitBtn();
    void OnPickRandomClick();
    Sequence PickRandomIE();
    void Fire();
    void OnCloseClick();

    // The roulette's ticks for a winning slot and a number of laps: win + 3 laps.
    static int TickCount(int win, int laps) { return win + kSlots * laps; }

private:
    bool hasKey(const std::string& key) const;
    void add(const std::string& key, const SpriteRef& sprite);
    void givePrize(const std::string& key);
    Transform* frame(int slot) const;
};

} // namespace rr
