#!/bin/sh
# Renders the screenshots in docs/screens/ with no display (SDL's offscreen driver), each from
# a fresh save directory in which the start-up statistics question has been answered (no), so
# that it covers only its own shot. Run from the repository root after building:
#   tools/make_screens.sh [path/to/ragdoll-rails]
set -e
GAME=${1:-build/dev/ragdoll-rails}
OUT=docs/screens
mkdir -p "$OUT"
shot() {
    name=$1
    shift
    save=$(mktemp -d)
    if [ "$name" != tracking-question ]; then
        echo '{"qzTarnwickAnalytics": {"type": "int", "value": 0}}' >"$save/qzdt.json"
    fi
    SDL_VIDEODRIVER=offscreen "$GAME" --seed 7 --save-dir "$save" --seconds 120 --screenshot "$OUT/$name.png" "$@" >/dev/null
    rm -rf "$save"
    echo "$OUT/$name.png"
}
# The shop screens come from the scripted walk through the shop, from a save with 600 coins.
shop_shot() {
    name=$1
    shift
    save=$(mktemp -d)
    printf '{"qzTarnwickCoins": {"type": "int", "value": 600}}' > "$save/qzdt.json"
    SDL_VIDEODRIVER=offscreen "$GAME" --seed 3 --save-dir "$save" --seconds 120 --screenshot "$OUT/$name.png" \
        --ui-walk shop --level 1 "$@" >/dev/null
    rm -rf "$save"
    echo "$OUT/$name.png"
}
# Levels 1 and 2 open with cut scenes, so the start screen is shown on level 3.
shot start-screen --level 3 --seconds 2.5
shot start-screen-landscape --level 3 --seconds 2.5 --window 960x540
shot tracking-question --level 3 --seconds 2.5
shot hud-mid-fight --bot --level 2 --screenshot-when Hud+9
shot win-coins-flying --bot --level 1 --screenshot-when "Coin 4+0.3"
# An idle player is held by level 1's tutorial; level 3 has none.
shot lose-panel --bot-idle --level 3 --screenshot-when LosePanel+1.2
shot new-gun-offer --bot --level 3 --screenshot-when NewGunPanel+0.45
shot pause-panel --bot --level 3 --unfocus-at 6 --screenshot-when PausePanel+0.3
shot tutorial-hint --bot --level 1 --screenshot-when Banner+0.7
shot cut-scene-first --level 1 --seconds 5.5
shot cut-scene-second --level 2 --seconds 2.2
shop_shot shop-guns-tab --screenshot-when ShopPanel+3.9
shop_shot shop-random-unlock --screenshot-when ShopPanel+6.1
shop_shot shop-ropes-tab --screenshot-when ShopPanel+8.0
shop_shot upgrade-screen --screenshot-when UpgradePanel+1.25
shot gift-panel --bot --level 2 --screenshot-when GiftItems+0.55
# The random item panel waits for the start screen (after level 2's cut scene), so nobody
# presses play here; the start-up question is already answered in that save.
lucky_shot() {
    save=$(mktemp -d)
    printf '{"qzTarnwickAnalytics": {"type": "int", "value": 0}}' > "$save/qzdt.json"
    SDL_VIDEODRIVER=offscreen "$GAME" --seed 7 --save-dir "$save" --seconds 60 --screenshot "$OUT/random-item-panel.png" \
        --level 2 --screenshot-when King+0.8 >/dev/null
    rm -rf "$save"
    echo "$OUT/random-item-panel.png"
}
lucky_shot
shot wall-pinned-enemy --bot --level 4 --seconds 60 --screenshot-when Blood_Decal+0.4
shot wall-breaking --bot --level 4 --seconds 60 --screenshot-when BrickWallBroken+0.25
shot multi-shot-fan --bot --level 5 --seconds 24.2
shot barrel-chain --bot --level 7 --seconds 2.8
shot balloons-flying-man --bot --level 6 --seconds 5.5
shot hostage-at-stop --bot --level 7 --seconds 8
# Mid-fight as a person plays (--bot-touch): the lane ahead over the gun, ropes in flight.
shot mid-fight-level-1 --bot-touch --level 1 --screenshot-when Hud+7.2
shot mid-fight-level-2 --bot-touch --level 2 --screenshot-when Hud+8.8
shot mid-fight-level-3 --bot --level 3 --screenshot-when Hud+3.5
# One shot per setting, mid-fight, on a level of the build list set there.
shot setting-village --bot --level 4 --screenshot-when Hud+4
shot setting-farm --bot --level 8 --screenshot-when Hud+4.5
shot setting-fortress --bot --level 3 --screenshot-when Hud+3.5
shot setting-desert --bot --level 5 --screenshot-when Hud+4
shot setting-docks --bot --level 9 --screenshot-when Hud+10
shot setting-rooftops --bot --level 11 --screenshot-when Hud+10
shot setting-snow --bot --level 20 --screenshot-when Hud+10
shot setting-night --bot --level 22 --screenshot-when Hud+10
