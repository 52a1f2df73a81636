"""The tutorial of the early levels: the manager with its "Tutorial" clock (the rig runs on it
through the Timeline of its template) and the steps along the track, each a trigger volume
with its hint on a canvas of its own. A step's hint object pulses while the step holds the
game; its hand animation shows what to do."""
from scenegen import comp, obj

from levelgen.menus import C, INK, YELLOW, img, rect, stretch, txt
from levelgen.rig import RIG_HEIGHT

CLOCK = "Tutorial"


def tutorial_manager():
    return obj("Tutorial", comps=[comp("GlobalClock", key=CLOCK), comp("TutorialManager")], id="tutorial")


def _hand(anchor, pos, tap):
    """The hand that shows the gesture: it taps (or holds) at `pos`, looping."""
    x, y = pos
    dy = 40 if tap else 16
    anim = comp("Animator", defaultState="Idle", clips=[{"name": "Tap", "length": 0.9, "curves": [
        {"path": "", "property": "Scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.3, "value": [0.82, 0.82, 1]},
                                                   {"time": 0.6, "value": [1, 1, 1]}, {"time": 0.9, "value": [1, 1, 1]}]},
        {"path": "", "property": "Position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.3, "value": [0, -dy, 0]},
                                                      {"time": 0.6, "value": [0, 0, 0]}, {"time": 0.9, "value": [0, 0, 0]}]}]}],
                states=[{"name": "Idle", "clip": ""}, {"name": "Play", "clip": "Tap", "loop": True, "trigger": "Play"}])
    # The hand's place on the hint canvas; the gesture under it is what the step switches on.
    return obj("Hand", comps=[rect(anchor, None, C, (200, 200), (x, y))], children=[
        obj("Gesture", active=False, comps=[rect(C, None, C, (200, 200)),
                                            img("hand", raycastTarget=False, preserveAspect=True), anim])])


def step(index, pos, text, enemies=(), hand_anchor=C, hand_pos=(0, -260), tap=False, start=(), stop=(),
         not_stopable=False, radius=1.6):
    """A step at track position pos = (x, z); returns the trigger and its hint canvas."""
    x, z = pos
    sid = f"tutorialStep{index}"
    hint = obj(f"Tutorial Hint {index}", layer="UI", comps=[
        comp("RectTransform"), comp("Canvas", renderMode="ScreenSpaceOverlay", referenceResolution=[1080, 1920],
                                    expand=True, sortingOrder=40)], children=[
        obj("Banner", active=False, id=f"{sid}Banner", comps=[rect([0.5, 0.5], None, C, (760, 180), (0, 420)),
                                                               img("pill", "#2b2450d9", raycastTarget=False)],
            children=[obj("Label", comps=[stretch(), txt(text, 64, YELLOW, INK, 0.12)])]),
        dict(_hand(hand_anchor, hand_pos, tap), id=f"{sid}Hand"),
    ])
    trigger = obj(f"Tutorial Step {index}", [x, RIG_HEIGHT, z], id=sid, comps=[
        comp("SphereCollider", isTrigger=True, radius=radius),
        comp("TutorialObj", tutorialIndex=index, notStopable=not_stopable, collider=f"#{sid}",
             toturialObj=f"#{sid}Banner", tutorialAnim=f"#{sid}Hand/Gesture",
             startCustomEvent=list(start), stopCustomEvent=list(stop), enemies=[f"#{e}" for e in enemies])])
    return [trigger, hint]


def hud_hint(show):
    """The HUD's own hint (the ring round the super power button), shown by a step's events."""
    return {"target": "#menu/Hud", "component": "GX_HUD", "call": "ShowToturial", "arg": show}


def fill_power_bar():
    return {"target": "#gameManager", "component": "GameManager", "call": "TakeSpecialPower"}
