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
shot wall-pinned-enemy --bot --level 4 --seconds 60 --screenshot-when Blood_Decal+0.4
shot wall-breaking --bot --level 4 --seconds 60 --screenshot-when BrickWallBroken+0.25
shot multi-shot-fan --bot --level 5 --seconds 24.2
shot barrel-chain --bot --level 7 --seconds 2.8
shot balloons-flying-man --bot --level 6 --seconds 5.5
shot hostage-at-stop --bot --level 7 --seconds 8
