"""The menu canvas every level instances (assets/templates/menus/MenuCanvas.json) and the fade
(assets/templates/menus/Fade.json).

The canvas is authored for a 1080 x 1920 portrait phone and scales with the screen; everything
hangs from the edges or the centre so other shapes keep it whole. UiManager sits on the root and
reaches the panels through UiPanel (by panel number) and a few children by position:
  root child 7         the new-gun offer (claim at its child 2, skip at its child 3)
  HUD child 1, child 0 the power bar slider
Root children draw in order: the game panels, then the start screen (its top bar with the level
badge and coins stays above the win and lose panels, so coins are seen landing), then the
screens opened over it, the flying coins and, last, the input blocker."""
from scenegen import comp, obj, write

from levelgen.guns import ROPE_COLOURS

MENUS = "assets/templates/menus"

C = [0.5, 0.5]
TOP = [0.5, 1]
BOTTOM = [0.5, 0]
INK = "#2b2450"
GREEN, GREEN_DARK = "#45d16b", "#1f8f45"
ORANGE, ORANGE_DARK = "#ffab2e", "#c56a00"
BLUE, PURPLE, RED, CYAN, YELLOW = "#5b6cff", "#9b5cff", "#ff5a5f", "#42e0e0", "#ffd43b"
DIM = "#1b1f3ab8"


def rect(amin=C, amax=None, pivot=C, size=(100, 100), pos=(0, 0)):
    return comp("RectTransform", anchorMin=list(amin), anchorMax=list(amax or amin), pivot=list(pivot),
                sizeDelta=list(size), anchoredPosition=list(pos))


def stretch():
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])


def img(sprite=None, color="#ffffff", **f):
    fields = {"color": color}
    if sprite:
        fields["sprite"] = sprite
    fields.update(f)
    return comp("Image", **fields)


def txt(t, size, color="#ffffff", outline=INK, width=0.1, **f):
    fields = {"text": t, "fontSize": size, "color": color, "fontStyle": "Bold", "alignment": "MiddleCenter",
              "outlineWidth": width, "outlineColor": outline, "shadowOffset": [0, -6], "shadowColor": "#00000055"}
    fields.update(f)
    return comp("Text", **fields)


def shadow(off=-12, spread=16):
    return comp("UiShadow", offset=[0, off], spread=spread, color="#00000040")


def call(target, method, arg=None, component="UiManager"):
    c = {"target": target, "component": component, "call": method}
    if arg is not None:
        c["arg"] = arg
    return c


def set_active(target, on):
    return {"target": target, "call": "SetActive", "arg": on}


def label(text, size, color="#ffffff", outline=INK, pos=(0, 6), **f):
    return obj("Label", comps=[comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0],
                                    anchoredPosition=list(pos)), txt(text, size, color, outline, **f)])


def button(name, rt, colour, clicks, children=(), sprite="button", id=None, active=True, scale=None, **imgf):
    # Round buttons carry their lip in the sprite; a rectangular shadow would square them off.
    # Every menu button squashes, clicks and taps the haptics when pressed.
    comps = [rt, img(sprite, colour, **imgf), comp("Button", onClick=clicks), comp("ButtonClick")]
    if sprite in ("button", "pill"):
        comps.append(shadow(-10, 12))
    o = obj(name, comps=comps,
            children=list(children), scale=scale, active=active)
    if id:
        o["id"] = id
    return o


def icon(sprite, size, pos=(0, 0), color="#ffffff", name="Icon"):
    return obj(name, comps=[rect(C, None, C, (size, size), pos), img(sprite, color, raycastTarget=False,
                                                                       preserveAspect=True)])


def loop_anim(curves, length):
    return comp("Animator", defaultState="Loop", clips=[{"name": "Loop", "length": length, "curves": curves}],
                states=[{"name": "Loop", "clip": "Loop", "loop": True}])


def keys(prop, pairs, path=""):
    return {"path": path, "property": prop, "keys": [{"time": t, "value": v} for t, v in pairs]}


def pop_in(delay, length=0.45, peak=1.25):
    """Scale 0 -> overshoot -> 1 once, after `delay` seconds (a star popping onto a card)."""
    return comp("Animator", defaultState="Pop", clips=[{"name": "Pop", "length": delay + length, "curves": [
        keys("Scale", [(0, [0, 0, 1]), (delay, [0, 0, 1]), (delay + length * 0.6, [peak, peak, 1]),
                       (delay + length, [1, 1, 1])])]}],
                states=[{"name": "Pop", "clip": "Pop", "loop": False}])


def card(name, size, children, pos=(0, 0), pop=True):
    comps = [rect(C, None, C, size, pos), img("panel", "#ffffff"), shadow(-18, 28)]
    if pop:
        comps.append(pop_in(0.0, 0.35, 1.08))
    return obj(name, comps=comps, children=children)


def ribbon(text, colour, width=960, pos=(0, 0), size=86):
    return obj("Ribbon", comps=[rect(C, None, C, (width, 190), pos), img("ribbon", colour, raycastTarget=False)],
               children=[label(text, size, pos=(0, 14))])


def dim_panel(name, children, colour=DIM, active=False, id=None):
    o = obj(name, comps=[stretch(), img(None, colour)], children=children, active=active)
    if id:
        o["id"] = id
    return o


# ---------------------------------------------------------------------------------------------
# Panels


def win_panel():
    stars = [obj(f"Star {i}", comps=[rect(C, None, C, (s, s), (x, y)), img("star", raycastTarget=False),
                                     pop_in(0.25 + 0.18 * i)])
             for i, (x, y, s) in enumerate([(-230, 235, 170), (0, 275, 230), (230, 235, 170)])]
    return dim_panel("WinPanel", [
        obj("Rays", comps=[rect(C, None, C, (1500, 1500), (0, 260)), img("rays", "#ffd43b70", raycastTarget=False),
                           loop_anim([keys("Rotation", [(0, [0, 0, 0]), (6, [0, 0, -180]), (12, [0, 0, -360])])], 12)]),
        card("Card", (900, 1040), [
            ribbon("LEVEL CLEAR!", RED, pos=(0, 500)),
            *stars,
            obj("LevelName", comps=[rect(C, None, C, (700, 80), (0, 110)), txt("Level 1", 58, "#7a8096", "#ffffff", 0)],
                id="winLevel"),
            obj("Reward", comps=[rect(C, None, C, (520, 150), (0, -20)), img("pill", "#fff3c4", raycastTarget=False)],
                children=[icon("coin", 120, (-150, 0)),
                          obj("Amount", comps=[rect(C, None, C, (300, 130), (50, 4)), txt("+25", 100, YELLOW, "#a45f00", 0.12)])]),
            button("ClaimButton", rect(C, None, C, (640, 180), (0, -230)), GREEN, [call("#menu", "OnNormalCoinClick")],
                   [label("CLAIM", 96, outline=GREEN_DARK)], id="claimCoins"),
            button("ClaimX5Button", rect(C, None, C, (560, 140), (0, -405)), ORANGE, [call("#menu", "OnExtraCoinClick")],
                   [icon("coin", 80, (-180, 4)), label("x5  +125", 64, outline=ORANGE_DARK, pos=(30, 6))]),
        ], pos=(0, -40)),
    ], id="winPanel")


def lose_panel():
    return dim_panel("LosePanel", [
        card("Card", (900, 1040), [
            ribbon("LEVEL FAILED", "#7a8096", pos=(0, 500)),
            obj("Prance", comps=[rect(C, None, C, (380, 380), (0, 210)), img("prance_0", raycastTarget=False),
                                 loop_anim([keys("Rotation", [(0, [0, 0, -6]), (0.9, [0, 0, 6]), (1.8, [0, 0, -6])])], 1.8)],
                id="prance"),
            obj("Title", comps=[rect(C, None, C, (800, 120), (0, -40)), txt("OUCH! TRY AGAIN?", 64, "#ff5a5f", "#ffffff", 0)]),
            button("RetryButton", rect(C, None, C, (640, 180), (0, -230)), GREEN, [call("#menu", "OnRestartBtnClick")],
                   [label("RETRY", 96, outline=GREEN_DARK)], id="retry"),
            button("SkipLevelButton", rect(C, None, C, (460, 120), (0, -405)), "#b9c0cc", [call("#menu", "OnSkipBtnClick")],
                   [label("SKIP LEVEL", 54, outline="#6b7386")], sprite="pill"),
        ], pos=(0, -40)),
    ], colour="#2b0f1ac0", id="losePanel")


def hud():
    bar = obj("PowerBar", comps=[rect(C, None, C, (620, 64)), img("pill", "#2d3150cc"),
                                 comp("Slider", minValue=0, maxValue=20, value=0, interactable=False,
                                      fillRect="#powerFill")],
              children=[obj("Fill Area", comps=[comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1],
                                                     sizeDelta=[-16, -16])], children=[
                  obj("Fill", comps=[comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 1], sizeDelta=[0, 0]),
                                     img("pill", ORANGE, raycastTarget=False)], id="powerFill")])])
    return obj("Hud", scale=0.9, active=False, comps=[stretch(), comp("GX_HUD", superPower="#superPower",
                                                                       toturial="#superPowerHint")], id="hud", children=[
        button("PauseButton", rect([0, 1], None, C, (140, 140), (110, -270)), "#ffffff", [call("#menu", "OnPauseClick")],
               [icon("pause", 80, color=INK)], sprite="circle", id="pauseButton"),
        obj("PowerHolder", comps=[rect(BOTTOM, None, C, (640, 90), (0, 150))], children=[
            bar, icon("bolt", 110, (-330, 4), name="BoltIcon"),
            obj("PowerLabel", comps=[rect(C, None, C, (400, 60), (0, 62)), txt("SUPER POWER", 40, "#ffffff", INK, 0.12)])]),
        button("SuperPowerButton", rect([1, 0], None, C, (190, 190), (-130, 330)), PURPLE, [call("#menu", "OnSuperPowerClick")],
               [icon("bolt", 120)], sprite="circle", id="superPower"),
        button("SpecialPowerButton", rect([0, 0], None, C, (150, 150), (120, 330)), CYAN, [call("#menu", "OnSpecialPowerClick")],
               [icon("plus", 90)], sprite="circle", id="specialPower"),
        obj("PowerBadge", comps=[rect([1, 0], None, C, (80, 80), (-60, 430)), img("star", raycastTarget=False)],
            id="powerBadge"),
        # The HUD's tutorial hint: a ring round the super power button, pulsed by GX_HUD.
        obj("SuperPowerHint", active=False, comps=[rect([1, 0], None, C, (260, 260), (-130, 330)),
                                                   img("ring", YELLOW, raycastTarget=False)], id="superPowerHint"),
    ])


def start_panel():
    top = obj("TopBar", comps=[stretch()], children=[
        obj("LevelBadge", comps=[rect(TOP, None, C, (400, 130), (0, -110)), img("pill", BLUE), shadow(-10, 14)],
            id="levelBadge", children=[
                obj("Label", comps=[rect([0, 0], [1, 1], C, (0, 0), (0, 6)), txt("Level 1", 70)], id="levelLabel"),
                obj("Progress", comps=[rect(BOTTOM, None, C, (170, 64), (0, -40)), img("pill", YELLOW)], children=[
                    obj("Label", comps=[rect([0, 0], [1, 1], C, (0, 0), (0, 2)), txt("1/5", 44, INK, "#ffffff", 0)],
                        id="levelProgress")])]),
        obj("CoinCounter", comps=[rect([1, 1], None, [1, 0.5], (310, 110), (-36, -110)), img("pill", "#2d3150d9")],
            children=[
                obj("_COINPOS_", comps=[rect([0, 0.5], None, C, (104, 104), (52, 0)), img("coin", raycastTarget=False)]),
                obj("Amount", comps=[rect([0, 0], [1, 1], C, (-110, 0), (46, 2)),
                                     txt("50", 66, "#fff4c2", "#1b1d2e", 0.08, bestFit=True)], id="coinText"),
            ]),
    ])
    logo = obj("Logo", comps=[rect(TOP, None, C, (900, 420), (0, -500))], id="logo", children=[
        obj("Glow", comps=[rect(C, None, C, (980, 560), (0, -10)), img("soft", "#ffffff66", raycastTarget=False)]),
        obj("Hook", comps=[rect(C, None, C, (190, 190), (-330, 90)), img("hook", raycastTarget=False),
                           loop_anim([keys("Rotation", [(0, [0, 0, -10]), (1.2, [0, 0, 10]), (2.4, [0, 0, -10])])], 2.4)]),
        obj("Ragdoll", comps=[rect(C, None, C, (760, 190), (40, 80), ), txt("RAGDOLL", 170, YELLOW, INK, 0.14)],
            rot=[0, 0, 4]),
        obj("RailsBack", comps=[rect(C, None, C, (560, 170), (30, -95)), img("pill", RED), shadow(-10, 14)],
            rot=[0, 0, -3], children=[label("RAILS", 130, outline="#a11c2a", pos=(0, 8))]),
    ])
    switches = [
        button("SoundSwitch", rect([0, 1], None, C, (130, 130), (110, -420)), "#ffffff", [call("#menu", "OnSoundClick")],
               sprite="toggle_sound_on", id="soundSwitch", scale=0),
        button("VibrateSwitch", rect([0, 1], None, C, (130, 130), (110, -570)), "#ffffff", [call("#menu", "OnVibrateClick")],
               sprite="toggle_vibrate_on", id="vibrateSwitch", scale=0),
    ]
    # Play statistics, kept on this device: the answer to the start-up question, changed here.
    stats = button("StatsSwitch", rect([0, 1], None, C, (130, 130), (110, -720)), "#ffffff",
                   [call("#statsSwitch", "Toggle", component="QZ_TrackingToggle")], [
                       icon("check", 56, (0, 22), color=INK),
                       obj("State", comps=[rect(C, None, C, (130, 50), (0, -34)), txt("OFF", 38, INK, "#ffffff", 0)],
                           id="statsState")], sprite="circle", id="statsSwitch", scale=0)
    stats["components"].append(comp("QZ_TrackingToggle", label="#statsState"))
    switches.append(stats)
    hint = lambda name, hid: obj(name, active=False, id=hid, comps=[rect([1, 1], None, C, (70, 70), (-16, -16)),
                                                                      img("circle", RED, raycastTarget=False)],
                                 children=[label("!", 52, pos=(0, 2))])
    items = obj("Items", comps=[stretch()], id="items", children=[
        logo,
        button("SettingsButton", rect([0, 1], None, C, (130, 130), (110, -270)), "#8d7bff", [call("#menu", "OnSettingClick")],
               [icon("gear", 86)], sprite="circle", id="settings"),
        *switches,
        obj("Hand", comps=[rect(C, None, [0.3, 0.9], (230, 230), (250, -40)), img("hand", raycastTarget=False),
                           loop_anim([keys("Position", [(0, [250, -40, 0]), (0.5, [220, 20, 0]), (1.0, [250, -40, 0])]),
                                      keys("Scale", [(0, [1, 1, 1]), (0.4, [0.88, 0.88, 1]), (1.0, [1, 1, 1])])], 1.0)],
            id="hand"),
        obj("SpeedSlider", comps=[rect(BOTTOM, None, C, (600, 60), (0, 700)), img("pill", "#ffffffcc"),
                                  comp("Slider", minValue=400, maxValue=5000, value=3000,
                                       fillRect="#speedFill", handleRect="#speedHandle")], id="speedSlider", children=[
            obj("Caption", comps=[rect(C, None, C, (600, 60), (0, 70)), txt("ROPE SPEED", 42, "#ffffff", INK, 0.12)]),
            obj("Fill Area", comps=[comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-56, -14])],
                children=[obj("Fill", comps=[comp("RectTransform", anchorMin=[0, 0], anchorMax=[0.5, 1], sizeDelta=[56, 0]),
                                             img("pill", CYAN, raycastTarget=False)], id="speedFill")]),
            obj("Handle Area", comps=[comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-56, 0])],
                children=[obj("Handle", comps=[rect(C, None, C, (88, 88)), img("circle"), shadow(-6, 10)],
                              id="speedHandle", children=[icon("bolt", 54, color=CYAN)])]),
        ]),
        button("PlayButton", rect(BOTTOM, None, C, (660, 210), (0, 480)), GREEN, [call("#menu", "OnPlayBtn")],
               [label("PLAY", 120, outline=GREEN_DARK)], id="play"),
        button("ShopButton", rect([0, 0], None, C, (210, 210), (170, 220)), ORANGE, [call("#menu", "OnShopClick")],
               [icon("bag", 110, (0, 18)), obj("Caption", comps=[rect(BOTTOM, None, C, (240, 60), (0, 34)),
                                                                  txt("SHOP", 44, "#ffffff", ORANGE_DARK, 0.12)]),
                hint("ShopHint", "shopHint")], id="shop"),
        button("UpgradeButton", rect([1, 0], None, C, (210, 210), (-170, 220)), PURPLE,
               [set_active("#upgradePanel", True)],
               [icon("arrow", 110, (0, 18)), obj("Caption", comps=[rect(BOTTOM, None, C, (260, 60), (0, 34)),
                                                                    txt("UPGRADE", 40, "#ffffff", "#5a2fb0", 0.12)]),
                hint("UpgradeHint", "upgradeHint")], id="upgrade"),
    ])
    # The up arrow of the upgrade button.
    items["children"][-1]["children"][0]["rotation"] = [0, 0, 90]
    return obj("StartPanel", comps=[stretch()], id="startPanel", children=[top, items])


def start_extras():
    return obj("StartExtras", comps=[stretch()], id="startExtras", children=[
        obj("Tip", comps=[rect(C, None, C, (900, 90), (0, 40)), txt("HOLD TO AIM & FIRE!", 60, "#ffffff", INK, 0.14),
                          loop_anim([keys("Scale", [(0, [1, 1, 1]), (0.6, [1.06, 1.06, 1]), (1.2, [1, 1, 1])])], 1.2)]),
    ])


def pause_panel():
    return dim_panel("PausePanel", [
        card("Card", (800, 760), [
            ribbon("PAUSED", BLUE, width=860, pos=(0, 360)),
            button("ResumeButton", rect(C, None, C, (600, 180), (0, 90)), GREEN, [call("#menu", "OnPauseClick")],
                   [label("RESUME", 90, outline=GREEN_DARK)], id="resume"),
            button("RestartButton", rect(C, None, C, (600, 160), (0, -140)), ORANGE, [call("#menu", "OnRestartBtnClick")],
                   [label("RESTART", 80, outline=ORANGE_DARK)]),
        ], pop=False),
    ], id="pausePanel")


# ---------------------------------------------------------------------------------------------
# The shop, the upgrade screen, the gift panel and the random item panel.

SHOP_GUN_PRICE = 250
SHOP_ROPE_PRICE = 150
UPGRADE_PRICE = 100
FREE_COINS = 150


def price_tag(amount, size=60, pos=(0, 0), ink=GREEN_DARK):
    return obj("Price", comps=[rect(C, None, C, (240, 80), pos)], children=[
        icon("coin", size, (-60, 0)),
        obj("Amount", comps=[rect(C, None, C, (160, 80), (30, 2)), txt(str(amount), size, "#ffffff", ink, 0.12)])])


def back_button(target, method, component, pos=(100, -130)):
    return button("BackButton", rect([0, 1], None, C, (140, 140), pos), "#ffffff", [call(target, method, component=component)],
                  [icon("back", 80, color=INK)], sprite="circle")


def coin_counter(name, text_id, pos=(-36, -130)):
    return obj(name, comps=[rect([1, 1], None, [1, 0.5], (300, 104), pos), img("pill", "#2d3150d9")], children=[
        obj("Amount", comps=[rect([0, 0], [1, 1], C, (-100, 0), (44, 2)),
                             txt("0", 62, "#fff4c2", "#1b1d2e", 0.08, bestFit=True)], id=text_id),
        icon("coin", 96, (-100, 0)) | {"components": [rect([0, 0.5], None, C, (96, 96), (50, 0)),
                                                      img("coin", raycastTarget=False)]},
    ])


def toast(name, text, colour=RED, pos=(0, 0), id=None):
    # A notice that pops up and hides itself again.
    o = obj(name, active=False, comps=[rect(C, None, C, (760, 130), pos), img("pill", colour, raycastTarget=False),
                                       shadow(-8, 12), pop_in(0.0, 0.25, 1.1), comp("AutoDeactivate", seconds=1.6)],
            children=[label(text, 58, outline="#8a1f24")])
    if id:
        o["id"] = id
    return o


def lock_badge():
    return obj("Lock", comps=[rect(C, None, C, (96, 96), (0, 0)), img("circle", "#2b2450c8", raycastTarget=False)],
               children=[icon("lock", 56)])


def selected_mark():
    return obj("Selected", active=False, comps=[rect([1, 1], None, C, (70, 70), (-22, -22)),
                                                img("circle", GREEN, raycastTarget=False)],
               children=[icon("check", 46)])


def shop_item():
    """A gun item of the shop grid (the grid copies it per rig): the frame, the gun's picture
    with the lock badge under it, and the chosen-item mark."""
    return obj("ShopItem", comps=[rect(C, None, C, (280, 280)), img("panel", "#ffffff"), comp("Button"),
                                  comp("ButtonClick"), shadow(-10, 14)], children=[
        obj("Icon", comps=[rect(C, None, C, (180, 180), (0, 0)), img(None, "#ffffff", raycastTarget=False,
                                                                     preserveAspect=True)],
            children=[lock_badge()]),
        selected_mark(),
    ])


def rope_item(i, colour):
    return obj(f"Rope {i}", comps=[rect(C, None, C, (280, 280)), img("panel", "#dde2f7"), comp("Button"),
                                   comp("ButtonClick"), shadow(-10, 14)], children=[
        obj("Swatch", comps=[rect(C, None, C, (160, 160)), img("circle", colour, raycastTarget=False)],
            children=[lock_badge()]),
        selected_mark(),
        obj("Coil", comps=[rect(C, None, C, (90, 90), (0, 0)), img("ring", "#ffffff66", raycastTarget=False)]),
    ])


def shop_page(name, gun_panel, price, items, id, active):
    """A tab page: the grid in a scroll view (child 0), the random unlock (child 1), the notice."""
    content = obj("Content", id=f"{id}Content", comps=[
        comp("RectTransform", anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 300]),
        comp("GridLayoutGroup", cellSize=[228, 228], spacing=[20, 24], columns=4, paddingTop=24, paddingBottom=24),
    ], children=items)
    view = obj("View", id=f"{id}View", comps=[
        comp("RectTransform", anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 560]),
        img("panel", "#ffffff33"), comp("RectMask2D"),
        comp("ScrollRect", content=f"#{id}Content", vertical=True, horizontal=False)], children=[content])
    unlock = button("UnlockButton", rect(BOTTOM, None, C, (720, 170), (0, 95)), GREEN,
                    [call(f"#{id}", "OnUnlockBtnClick", component="ShopPanelManager")],
                    [obj("Caption", comps=[rect(C, None, C, (700, 80), (0, 26)), txt("UNLOCK RANDOM", 64, "#ffffff", GREEN_DARK, 0.12)]),
                     price_tag(price, 52, (0, -36))])
    fields = dict(GunPanel=gun_panel, CoinNeed=price, ContentGM=f"#{id}Content", NotEoughCoinGM=f"#{id}NoCoins",
                  legendarySprite="frame", commonSprite="panel")
    if gun_panel:
        fields.update(itemBlueprint="ShopItem", itemParent=f"#{id}Content")
    return obj(name, active=active, id=id, comps=[rect(BOTTOM, None, [0.5, 0], (1000, 790), (0, 30)),
                                                   comp("ShopPanelManager", **fields)],
               children=[view, unlock, toast("NotEnoughCoins", "NOT ENOUGH COINS", pos=(0, 80), id=f"{id}NoCoins")])


def shop_panel():
    tab = lambda name, text, x, tid, colour: button(name, rect(TOP, None, C, (420, 120), (x, -1045)), colour, [],
                                                     [label(text, 62, outline=INK)], sprite="pill", id=tid)
    return obj("ShopPanel", active=False, id="shopPanel", comps=[
        stretch(), img(None, "#4f5fe8"),
        comp("ShopManager", CoinText="#shopCoins", _shopTabButtons=["#gunsTab", "#ropesTab"],
             _panels=["#gunPage", "#ropePage"], btnColor=["#b7bff5", "#ffd43b"],
             scrollRect=["#gunPageView", "#ropePageView"])], children=[
        obj("Glow", comps=[rect(TOP, None, C, (1100, 900), (0, -600)), img("soft", "#9fb0ff88", raycastTarget=False)]),
        obj("Rays", comps=[rect(TOP, None, C, (1300, 1300), (0, -600)), img("rays", "#ffffff1c", raycastTarget=False),
                           loop_anim([keys("Rotation", [(0, [0, 0, 0]), (10, [0, 0, -180]), (20, [0, 0, -360])])], 20)]),
        ribbon("SHOP", RED, width=620, pos=(0, 0), size=80) | {"components": [
            rect(TOP, None, C, (620, 160), (0, -130)), img("ribbon", RED, raycastTarget=False)]},
        back_button("#shopPanel", "OnBackBtnClick", "ShopManager"),
        coin_counter("CoinCounter", "shopCoins"),
        button("FreeCoinsButton", rect([1, 1], None, C, (250, 96), (-160, -250)), ORANGE,
               [call("#shopPanel", "OnFreeCoinBtnClick", component="ShopManager")],
               [icon("coin", 60, (-78, 2)), obj("Label", comps=[rect(C, None, C, (170, 80), (28, 4)),
                                                               txt(f"+{FREE_COINS}", 50, "#ffffff", ORANGE_DARK, 0.12)])],
               sprite="pill"),
        # Dragging across the preview turns the gun and holds the rope still.
        obj("PreviewArea", comps=[rect(TOP, None, C, (1080, 680), (0, -630)), img(None, "#ffffff00"),
                                  comp("DragTrigger",
                                       onBeginDrag=[call("#shopPanel", "OnRopeDrag", component="ShopManager")],
                                       onDrag=[call("#shopPanel", "ItemRotate", component="ShopManager")],
                                       onEndDrag=[call("#shopPanel", "OnRopeDrop", component="ShopManager")])],
            children=[obj("Hint", comps=[rect(BOTTOM, None, C, (600, 60), (0, 6)),
                                         txt("DRAG TO SPIN", 40, "#ffffffb0", INK, 0.1)])]),
        tab("GunsTab", "GUNS", -220, "gunsTab", YELLOW),
        tab("RopesTab", "ROPES", 220, "ropesTab", "#b7bff5"),
        shop_page("GunPage", True, SHOP_GUN_PRICE, [], "gunPage", True),
        shop_page("RopePage", False, SHOP_ROPE_PRICE, [rope_item(i, c) for i, c in enumerate(ROPE_COLOURS)],
                  "ropePage", False),
    ])


def upgrade_panel():
    def stat(name, sprite, colour, x, caption, turn=0):
        picture = icon(sprite, 130)
        if turn:
            picture["rotation"] = [0, 0, turn]
        return obj(name, comps=[rect(C, None, C, (220, 220), (x, 175)), img("circle", colour)], id=f"upg{name}",
                   children=[picture, obj("Caption", comps=[rect(BOTTOM, None, C, (300, 60), (0, -40)),
                                                            txt(caption, 44, "#ffffff", INK, 0.12)])])
    return obj("UpgradePanel", active=False, id="upgradePanel", comps=[
        # Below the start screen's top bar, which keeps showing the level and the coins.
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, -250], anchoredPosition=[0, -125]),
        img(None, "#8a4cf0f2"),
        comp("UpgradeManager", UpgradeBtn="#upgradeButton", NotEoughCoinGM="#upgradeNoCoins",
             UpgradeImg=["#upgPower", "#upgSpeed", "#upgLevel"], PlayerLevelTXT="#upgradeLevel", CoinNeed=UPGRADE_PRICE,
             UpgradeHint="#upgradeHint", StatsTXT="#upgradeStats")], children=[
        obj("Rays", comps=[rect(C, None, C, (1400, 1400), (0, 200)), img("rays", "#ffffff18", raycastTarget=False),
                           loop_anim([keys("Rotation", [(0, [0, 0, 0]), (10, [0, 0, -180]), (20, [0, 0, -360])])], 20)]),
        ribbon("UPGRADE", RED, pos=(0, 0)) | {"components": [rect(TOP, None, C, (900, 180), (0, -110)),
                                                            img("ribbon", RED, raycastTarget=False)]},
        card("Card", (920, 900), [
            obj("PlayerLevel", comps=[rect(C, None, C, (800, 140), (0, 330)), txt("Level 1", 110, YELLOW, INK, 0.14)],
                id="upgradeLevel"),
            stat("Power", "bolt", RED, -290, "POWER"),
            stat("Speed", "play", CYAN, 0, "FIRE RATE"),
            stat("Level", "arrow", GREEN, 290, "LEVEL", turn=90),
            obj("Stats", comps=[rect(C, None, C, (820, 80), (0, -80)), txt("POWER 5   DELAY 0.20s", 50, "#7a8096", "#ffffff", 0)],
                id="upgradeStats"),
            button("UpgradeButton", rect(C, None, C, (680, 190), (0, -230)), GREEN,
                   [call("#upgradePanel", "OnUpgradeClick", component="UpgradeManager")],
                   [obj("Caption", comps=[rect(C, None, C, (660, 90), (0, 30)), txt("UPGRADE", 84, "#ffffff", GREEN_DARK, 0.12)]),
                    price_tag(UPGRADE_PRICE, 56, (0, -42))], id="upgradeButton"),
            button("FreeCoinsButton", rect(C, None, C, (420, 110), (0, -390)), ORANGE,
                   [call("#upgradePanel", "OnFreeCoinBtnClick", component="UpgradeManager")],
                   [icon("coin", 64, (-130, 2)), obj("Label", comps=[rect(C, None, C, (300, 80), (30, 4)),
                                                                    txt(f"+{FREE_COINS} FREE", 50, "#ffffff", ORANGE_DARK, 0.12)])],
                   sprite="pill"),
        ], pos=(0, -60)),
        toast("NotEnoughCoins", "NOT ENOUGH COINS", pos=(0, -40), id="upgradeNoCoins"),
        button("BackButton", rect(BOTTOM, None, C, (460, 140), (0, 150)), "#ffffff", [set_active("#upgradePanel", False)],
               [label("BACK", 72, INK, "#ffffff", width=0)]),
    ])


def gift_panel():
    """Panel 8: the title (child 1), claim (2), decline (3) and the coin counter (4, its text
    at child 0); the gift itself turns in front of the menu camera."""
    return obj("GiftPanel", active=False, id="giftPanel", comps=[stretch(), img(None, "#ff8a5bf4"),
                                                                 comp("GiftPanelManager")], children=[
        obj("Header", comps=[rect(TOP, None, C, (960, 190), (0, -300)), img("ribbon", RED, raycastTarget=False)],
            children=[label("FREE GIFT!", 96, pos=(0, 14))]),
        obj("Title", comps=[rect(TOP, None, C, (960, 130), (0, -480)), txt("OPEN YOUR GIFT!", 80, YELLOW, INK, 0.14)]),
        button("ClaimGiftButton", rect(BOTTOM, None, C, (660, 200), (0, 430)), GREEN, [],
               [label("OPEN", 110, outline=GREEN_DARK)], id="claimGift"),
        button("NoThanksButton", rect(BOTTOM, None, C, (440, 120), (0, 230)), "#ffffffd9", [],
               [label("NO THANKS", 54, INK, "#ffffff", width=0)], sprite="pill", active=False, scale=0),
        coin_counter("CoinHolder", "giftCoins", pos=(-36, -110)),
    ])


def random_item_panel():
    slots = []
    for i, x in enumerate((-330, 0, 330)):
        slots.append(obj(f"Slot {i}", id=f"rndSlot{i}", comps=[rect(C, None, C, (290, 290), (x, -60)),
                                                               img("panel", "#ffffff"), shadow(-12, 18)],
                         children=[obj("Prize", id=f"rndPrize{i}", comps=[rect(C, None, C, (220, 220)),
                                                                          img("star", raycastTarget=False, preserveAspect=True)])]))
    return obj("RandomItemPanel", active=False, id="randomItemPanel", comps=[
        stretch(), img(None, "#173a5ac0"),
        comp("RandomGunManager", RndItemImageUI=[f"#rndPrize{i}" for i in range(3)],
             RndItemBorder=[f"#rndSlot{i}" for i in range(3)], SelectedRndSprite="frame", rndBtn="#pickButton",
             exitBtn="#rndClose", LOGO="#logo")], children=[
        obj("Header", comps=[rect(TOP, None, C, (960, 190), (0, -300)), img("ribbon", "#20c5a0", raycastTarget=False)],
            children=[label("LUCKY PICK!", 96, pos=(0, 14))]),
        obj("Caption", comps=[rect(C, None, C, (900, 90), (0, 160)), txt("ONE OF THESE FOR THIS LEVEL", 50, "#ffffff", INK, 0.12)]),
        *slots,
        button("PickButton", rect(BOTTOM, None, C, (660, 200), (0, 430)), GREEN,
               [call("#randomItemPanel", "OnPickRandomClick", component="RandomGunManager")],
               [label("PICK!", 110, outline=GREEN_DARK)], id="pickButton"),
        button("CloseButton", rect([1, 1], None, C, (130, 130), (-100, -520)), "#ffffff",
               [call("#randomItemPanel", "OnCloseClick", component="RandomGunManager")],
               [icon("cross", 70, color=INK)], sprite="circle", id="rndClose", active=False, scale=0),
    ])


def new_gun_panel():
    # Nearly clear, but it catches touches: nothing under the offer can be pressed through it.
    # Opaque, so the win panel below is hidden; the offered gun turns in front of it (it is closer
    # to the preview camera than the canvas plane).
    return obj("NewGunPanel", active=False, id="newGunPanel", comps=[stretch(), img(None, "#ffcf5c")], children=[
        ribbon("NEW GUN!", RED, pos=(0, 0)) | {"components": [rect(TOP, None, C, (960, 190), (0, -300)),
                                                               img("ribbon", RED, raycastTarget=False)]},
        obj("GunName", comps=[rect(TOP, None, C, (900, 110), (0, -470)), txt("ROPE CANNON", 84, YELLOW, INK, 0.14)]),
        button("ClaimGunButton", rect(BOTTOM, None, C, (660, 200), (0, 420)), GREEN, [],
               [label("CLAIM", 110, outline=GREEN_DARK)], id="claimGun"),
        button("SkipGunButton", rect(BOTTOM, None, C, (440, 120), (0, 220)), "#ffffffd9", [],
               [label("NO THANKS", 54, INK, "#ffffff", width=0)], sprite="pill", id="skipGun", active=False, scale=0),
    ])


def coins(count=10):
    spots = [(-200, 40), (150, 90), (-40, -90), (230, -60), (-250, -120), (60, 150), (-130, 170), (190, 210),
             (10, -10), (-300, 60)]
    return obj("_COINS_", comps=[rect(C, None, C, (10, 10), (0, -60))], id="coins", children=[
        obj(f"Coin {i}", active=False, scale=0, comps=[rect(C, None, C, (110, 110), spot), img("coin", raycastTarget=False)])
        for i, spot in enumerate(spots[:count])])


def menu_canvas():
    panels = ["#startPanel", "#winPanel", "#losePanel", "#hud", "#shopPanel", "#startExtras", "#blocker",
              "#pausePanel", "#giftPanel", "#upgradePanel"]
    ui = comp("UiManager",
              LevelHolderPranceSprite="crown",
              PranceSprite=[f"prance_{i}" for i in range(6)],
              UiPanel=panels,
              _startPanelBtns=["#play", "#shop", "#settings", "#soundSwitch", "#vibrateSwitch", "#upgrade"],
              _gamePlayBtns=["#pauseButton", "#superPower", "#specialPower"], RandomItemPanel="#randomItemPanel",
              soundUI="#soundSwitch", vibrateUI="#vibrateSwitch", trackingUI="#statsSwitch", handUI="#hand", LevelHolderUI="#levelBadge",
              LosePranceUI="#prance", logoUI="#logo", CoinUITxt="#coinText",
              LevelTxt=["#levelProgress", "#levelLabel", "#winLevel"], _powerEnable="#powerBadge", shopBtn="#shop",
              Items="#items", playBtn="#play", NewGunUiPanel="#newGunPanel", ShopHint="#shopHint",
              UpgradeHint="#upgradeHint", speedSlider="#speedSlider",
              soundOn="toggle_sound_on", soundOff="toggle_sound_off", vibrateOn="toggle_vibrate_on",
              vibrateOff="toggle_vibrate_off")
    children = [
        win_panel(),                                                            # 0
        lose_panel(),                                                           # 1
        hud(),                                                                  # 2
        start_panel(),                                                          # 3
        start_extras(),                                                         # 4
        pause_panel(),                                                          # 5
        shop_panel(),                                                           # 6
        new_gun_panel(),                                                        # 7: the new-gun offer
        gift_panel(),                                                           # 8
        upgrade_panel(),                                                        # 9
        random_item_panel(),                                                    # 10
        coins(),                                                                # 11
        obj("InputBlocker", active=False, id="blocker", comps=[stretch(), img(None, "#00000001")]),  # 12
    ]
    return obj("MenuCanvas", id="menu", layer="UI", comps=[
        comp("RectTransform"),
        # Expand: the whole 1080 x 1920 layout always fits, on tall phones and in wide windows.
        comp("Canvas", renderMode="ScreenSpaceOverlay", referenceResolution=[1080, 1920], expand=True),
        ui,
    ], children=children)


def fade():
    """The fade: a canvas above the menu with one full-screen image that starts opaque."""
    return obj("Fade", layer="UI", comps=[
        comp("RectTransform"),
        comp("Canvas", renderMode="ScreenSpaceOverlay", sortingOrder=100),
    ], children=[obj("FadeImage", comps=[
        stretch(), img(None, "#1b1f3aff", raycastTarget=False),
        comp("FadeManager", fadecolor=["#1b1f3aff", "#1b1f3a00"], fadeDuration=0.75)])])


def tracking_question():
    """The start-up question about play statistics, on the start-up component's own canvas (it
    survives level loads with it). Shown until the player answers once."""
    return obj("TrackingQuestion", layer="UI", active=False, id="trackingQuestion", comps=[
        comp("RectTransform"),
        comp("Canvas", renderMode="ScreenSpaceOverlay", referenceResolution=[1080, 1920], expand=True, sortingOrder=60),
    ], children=[dim_panel("Dim", [card("Card", (900, 900), [
        ribbon("PLAY STATS?", BLUE, pos=(0, 380)),
        obj("Question", comps=[rect(C, None, C, (760, 330), (0, 90)),
                               txt("Keep anonymous play statistics in a file on this device? Nothing is sent "
                                   "anywhere. You can change this in the settings.", 46, INK, "#ffffff", 0,
                                   wrap=True)]),
        button("TrackingYesButton", rect(C, None, C, (560, 150), (0, -170)), GREEN,
               [call("#appConfig", "SetTracking", True, component="QZ_AppConfigInit")],
               [label("YES", 80, outline=GREEN_DARK)]),
        button("TrackingNoButton", rect(C, None, C, (460, 120), (0, -335)), "#b9c0cc",
               [call("#appConfig", "SetTracking", False, component="QZ_AppConfigInit")],
               [label("NO THANKS", 54, outline="#6b7386")], sprite="pill"),
    ])], active=True)])


def write_templates():
    write(f"{MENUS}/MenuCanvas.json", menu_canvas(), "The menu canvas every level shares. Made by tools/make_levels.py.")
    write(f"{MENUS}/Fade.json", fade(), "The level fade. Made by tools/make_levels.py.")
    write(f"{MENUS}/ShopItem.json", shop_item(), "A gun item of the shop grid. Made by tools/make_levels.py.")
