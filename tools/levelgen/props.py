"""Props that react to shots and blasts: explosive barrels, gift balloons, chandeliers, breakable
towers, flying men and hostages. Templates go to assets/templates/props; the place_* helpers put
one in a level."""
from scenegen import comp, instance, mr, obj

PROPS = "assets/templates/props"

# A pro barrel's blast: it blows apart every enemy within this reach.
PRO_BLAST_RADIUS = 7
PRO_BLAST = dict(pro=True, ImpactForce=4500, ImpactRadius=PRO_BLAST_RADIUS, lift=1.2)


def blast_child():
    """The blast that sits on a child of a pooled explosion effect (it acts when the effect is
    switched on)."""
    return obj("Blast", comps=[comp("AudioSource", clip="explosion", playOnAwake=False, spatialBlend=0.4),
                               comp("Explotion")])


def pro_blast_child():
    return obj("Blast", comps=[comp("AudioSource", clip="explosion", playOnAwake=False, spatialBlend=0.4),
                               comp("Explotion", **PRO_BLAST)])


# ---------------------------------------------------------------------------------------------
# Barrels.


def barrel(pro=True):
    """A barrel standing on the ground; its wreck is a sibling, so that it stays when the
    barrel goes."""
    staves = [obj(f"Stave {k}", [0.34 * (-1 if k % 2 else 1) * (k < 2), 0.12, 0.34 * (-1 if k % 2 else 1) * (k >= 2)],
                  [70 * (1 if k % 2 else -1) * (k >= 2), 0, 70 * (1 if k % 2 else -1) * (k < 2)], [0.22, 0.5, 0.06],
                  [mr("box", "Barrel")]) for k in range(4)]
    return obj("Barrel", children=[
        obj("Body", [0, 0.55, 0], tag="Burrel", layer="Props", comps=[
            comp("CapsuleCollider", radius=0.38, height=1.1),
            comp("Barrel", DesBurrel="#wreck", Pro=pro)], children=[
            obj("Mesh", scale=[0.76, 0.55, 0.76], comps=[mr("cylinder", "Barrel")]),
            obj("Band Top", [0, 0.34, 0], scale=[0.8, 0.05, 0.8], comps=[mr("cylinder", "BarrelBand")]),
            obj("Band Bottom", [0, -0.34, 0], scale=[0.8, 0.05, 0.8], comps=[mr("cylinder", "BarrelBand")]),
            obj("Mark", [0, 0.05, -0.385], [90, 0, 0], [0.3, 0.02, 0.3], [mr("cylinder", "BarrelBand")]),
        ]),
        obj("Wreck", active=False, id="wreck", children=[
            obj("Base", [0, 0.06, 0], scale=[0.8, 0.06, 0.8], comps=[mr("cylinder", "BarrelBand")]),
        ] + staves),
    ])


# ---------------------------------------------------------------------------------------------
# Balloons.


def gift_balloon(colour="Balloon", hexcolour="#ff6fb5"):
    """A balloon floating on its string: a shot pops it (and pays a gift coin)."""
    return obj("Gift Balloon", layer="Props", comps=[
        comp("SphereCollider", radius=0.36),
        comp("GX_Baloon", effectColor=hexcolour, scaleValue=1.35, scaleTime=0.12)], children=[
        obj("Mesh", scale=[0.62, 0.74, 0.62], comps=[mr("sphere", colour)]),
        obj("Knot", [0, -0.38, 0], scale=[0.1, 0.08, 0.1], comps=[mr("sphere", colour)]),
        obj("String", [0, -0.95, 0], scale=[0.015, 0.55, 0.015], comps=[mr("cylinder", "String", castShadows=False)]),
    ])


# ---------------------------------------------------------------------------------------------
# Chandeliers.


CHANDELIER_HEIGHT = 3.6  # where the lamp hangs above the ground (the gantry's post reaches down to it)


def chandelier():
    """A chandelier on a hinge 1.6 units below its mount, placed CHANDELIER_HEIGHT above the
    ground. Shot or nailed, it swings and drops, and an enemy it lands on is crushed (the ball's
    massive impact)."""
    top = 1.7
    candles = [obj(f"Candle {k}", [x, 0.22, z], scale=[0.08, 0.18, 0.08], comps=[mr("cylinder", "Skin")])
               for k, (x, z) in enumerate([(0.55, 0), (-0.55, 0), (0, 0.55), (0, -0.55)])]
    return obj("Chandelier", children=[
        obj("Mount", [0, 1.6, 0], scale=[0.3, 0.08, 0.3], comps=[mr("cylinder", "Metal")]),
        # The gantry it hangs from (drawn only: it stops no shot): a beam out to a post beside it.
        obj("Beam", [1.1, 1.7, 0], scale=[2.3, 0.14, 0.14], comps=[mr("box", "Wood")]),
        obj("Post", [2.2, (top - CHANDELIER_HEIGHT) / 2, 0], scale=[0.16, top + CHANDELIER_HEIGHT, 0.16],
            comps=[mr("box", "Wood")]),
        obj("Lamp", layer="Props", comps=[
            comp("RigidBody", mass=8, angularDrag=0.5),
            comp("BoxCollider", size=[1.3, 0.5, 1.3]),
            comp("HingeJoint", anchor=[0, 1.6, 0], axis=[1, 0, 0]),
            comp("GX_Chandelier", joint="#lamp"),
            comp("Ball")], id="lamp", children=[
            obj("Ring", scale=[1.3, 0.08, 1.3], comps=[mr("cylinder", "Gold")]),
            obj("Hub", [0, 0.1, 0], scale=[0.3, 0.3, 0.3], comps=[mr("sphere", "Gold")]),
            obj("Chain", [0, 0.8, 0], scale=[0.04, 0.8, 0.04], comps=[mr("cylinder", "Metal", castShadows=False)]),
        ] + candles),
    ])


# ---------------------------------------------------------------------------------------------
# A breakable tower.


def tower(levels=4):
    """Blocks stacked in a tower (tagged "Pole"): frozen until a blast, then loose."""
    blocks = []
    for y in range(levels):
        for k, (x, z) in enumerate([(-0.45, 0), (0.45, 0)] if y % 2 == 0 else [(0, -0.45), (0, 0.45)]):
            size = [0.85, 0.7, 1.7] if y % 2 == 0 else [1.7, 0.7, 0.85]
            blocks.append(obj(f"Block {y}.{k}", [x, 0.36 + 0.72 * y, z], scale=size, layer="Props",
                              comps=[mr("box", "Wall" if (y + k) % 2 else "Wood")]))
    return obj("Tower", tag="Pole", comps=[comp("AutoPhysics")], children=blocks)


# ---------------------------------------------------------------------------------------------
# Flying men.


def figure(body_material):
    """A simple stiff figure made of primitives, feet at 0."""
    return [
        obj("Legs", [0, 0.4, 0], scale=[0.3, 0.4, 0.22], comps=[mr("capsule", "GunDark")]),
        obj("Torso", [0, 1.05, 0], scale=[0.42, 0.42, 0.26], comps=[mr("roundedBox", body_material)]),
        obj("Arm L", [0.3, 1.35, 0], [0, 0, -25], [0.1, 0.36, 0.1], [mr("capsule", body_material)]),
        obj("Arm R", [-0.3, 1.35, 0], [0, 0, 25], [0.1, 0.36, 0.1], [mr("capsule", body_material)]),
        obj("Head", [0, 1.55, 0], scale=0.34, comps=[mr("sphere", "Skin")]),
        obj("Face", [0, 1.56, -0.17], [0, 180, 0], [0.26, 0.26, 0.01], [mr("quad", "FaceHappy")]),
    ]


def flying_man(prefix, stop, pos, colours=("Balloon", "BalloonYellow", "BalloonCyan")):
    """A figure hanging from balloons that rises as the rig comes near and falls (and dances)
    once the rig has passed its stop. Its ids start with `prefix` (one level may hold several)."""
    hexes = {"Balloon": "#ff6fb5", "BalloonYellow": "#ffd43b", "BalloonCyan": "#42e0e0"}
    balloons = []
    for k, c in enumerate(colours):
        x = (k - (len(colours) - 1) / 2) * 0.42
        b = gift_balloon(c, hexes[c])
        b.update(name=f"Balloon {k}", position=[x, 2.6 + 0.2 * (k % 2), 0], id=f"{prefix}b{k}")
        balloons.append(b)
    dance = {"name": "Dance", "length": 0.8, "curves": [
        {"path": "", "property": "Rotation", "keys": [{"time": 0, "value": [0, 0, -12]}, {"time": 0.4, "value": [0, 180, 12]},
                                                      {"time": 0.8, "value": [0, 360, -12]}]}]}
    return obj(f"Flying Man {prefix}", pos, layer="Props", comps=[
        comp("RigidBody", mass=2, useGravity=False, constraints="FreezeRotation", drag=0.2),
        comp("BoxCollider", size=[0.6, 1.7, 0.4], center=[0, 0.85, 0]),
        comp("GX_FlyingMan", positionIndex=stop, canSee=True, flySpeed=0.2, fallSpeed=5,
             baloons=[f"#{prefix}b{k}" for k in range(len(colours))], man=f"#{prefix}feet", groundMask=["Ground"],
             groundTag="Untagged",
             onGroundEvent=[{"target": f"#{prefix}dancer", "component": "Animator", "call": "SetTrigger", "arg": "Dance"}])],
        children=[obj("Feet", [0, 0.05, 0], id=f"{prefix}feet"),
                  obj("Figure", comps=[comp("Animator", defaultState="Hang", clips=[dance], states=[
                      {"name": "Hang"}, {"name": "Dance", "clip": "Dance", "loop": True, "trigger": "Dance"}])],
                      children=figure("HouseBlue"), id=f"{prefix}dancer")] + balloons)


# ---------------------------------------------------------------------------------------------
# Hostages.


def bubble(name, text, colour):
    return obj(name, [0, 0, 0], scale=0.0, comps=[
        comp("RectTransform", sizeDelta=[420, 150]),
        comp("Image", sprite="panel", color="#ffffff", raycastTarget=False)], children=[
        obj("Label", comps=[
            comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
            comp("Text", text=text, fontSize=78, fontStyle="Bold", alignment="MiddleCenter", color=colour,
                 raycastTarget=False)])])


def hostage(prefix, stop, pos, rot=None):
    """A hostage tied to a post at its stop: it calls for help while the rig waits there and
    cheers when the rig moves on. A shot that strikes it makes it flinch (a mistake)."""
    def scale_clip(name, help_scale, thanks_scale):
        return {"name": name, "length": 0.25, "curves": [
            {"path": "Help", "property": "Scale", "keys": [{"time": 0.25, "value": [help_scale] * 3}]},
            {"path": "Thanks", "property": "Scale", "keys": [{"time": 0.25, "value": [thanks_scale] * 3}]}]}
    # Toward the track, so that it shows beside the figure on the rig's screen.
    chat = obj("Chat", [-0.9, 2.3, 0], scale=0.006, comps=[
        comp("Canvas", renderMode="WorldSpace"), comp("RectTransform", sizeDelta=[420, 150]), comp("FaceCamera"),
        comp("Animator", defaultState="Quiet", clips=[scale_clip("Quiet", 0, 0), scale_clip("Help", 1, 0),
                                                      scale_clip("Thanks", 0, 1)],
             states=[{"name": "Quiet", "clip": "Quiet"}, {"name": "showHelp", "clip": "Help", "trigger": "showHelp"},
                     {"name": "showThankYou", "clip": "Thanks", "trigger": "showThankYou"}])],
        children=[bubble("Help", "HELP!", "#ff3b3b"), bubble("Thanks", "THANK YOU!", "#2fa84f")], id=f"{prefix}chat")
    cheer = {"name": "Cheer", "length": 0.6, "curves": [
        {"path": "", "property": "Position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.3, "value": [0, 0.45, 0]},
                                                      {"time": 0.6, "value": [0, 0, 0]}]}]}
    flinch = {"name": "Flinch", "length": 0.4, "curves": [
        {"path": "", "property": "Rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.1, "value": [-18, 0, 10]},
                                                      {"time": 0.4, "value": [0, 0, 0]}]}]}
    return obj(f"Hostage {prefix}", pos, rot, children=[
        obj("Post", [0, 0.9, 0.35], scale=[0.14, 0.9, 0.14], comps=[mr("cylinder", "Wood")]),
        obj("Rope", [0, 1.0, 0.1], scale=[0.5, 0.08, 0.34], comps=[mr("cylinder", "String")]),
        obj("Figure", layer="Props", comps=[
            comp("BoxCollider", size=[0.6, 1.75, 0.4], center=[0, 0.88, 0]),
            comp("Animator", defaultState="Idle", clips=[cheer, flinch], states=[
                {"name": "Idle"}, {"name": "Victory", "clip": "Cheer", "loop": True, "trigger": "Victory"},
                {"name": "Hit", "clip": "Flinch", "trigger": "Hit", "next": "Idle"}]),
            comp("GX_Hostage", positionIndex=stop, hostageAnimator=f"#{prefix}figure", chatAnimator=f"#{prefix}chat")],
            children=figure("HousePink") + [chat], id=f"{prefix}figure"),
    ])


# ---------------------------------------------------------------------------------------------
# Fairground odds and ends: a gift box, a table, a hanging sign, a target figure.


def gift_box():
    """A wrapped box: every shot pays its coins."""
    return obj("Gift Box", [0, 0.35, 0], layer="Props", comps=[
        comp("BoxCollider", size=[0.7, 0.7, 0.7]), comp("GX_GiftBox")], children=[
        obj("Box", scale=0.7, comps=[mr("roundedBox", "BalloonCyan")]),
        obj("Ribbon", scale=[0.74, 0.72, 0.16], comps=[mr("box", "Gold")]),
        obj("Ribbon 2", scale=[0.16, 0.72, 0.74], comps=[mr("box", "Gold")]),
        obj("Bow", [0, 0.4, 0], scale=[0.3, 0.14, 0.3], comps=[mr("sphere", "Gold")]),
    ])


def table():
    """A loose table: a shot shoves it along the shot, a nail a quarter as hard."""
    legs = [obj(f"Leg {k}", [x, -0.38, z], scale=[0.08, 0.38, 0.08], comps=[mr("cylinder", "Wood")])
            for k, (x, z) in enumerate([(-0.5, -0.3), (0.5, -0.3), (-0.5, 0.3), (0.5, 0.3)])]
    return obj("Table", [0, 0.8, 0], layer="Props", comps=[
        comp("RigidBody", mass=6), comp("BoxCollider", size=[1.2, 0.1, 0.8]),
        comp("BoxCollider", size=[1.1, 0.75, 0.7], center=[0, -0.4, 0]), comp("GX_Furniture", forceSpeed=3)],
        children=[obj("Top", scale=[1.2, 0.08, 0.8], comps=[mr("box", "Wood")])] + legs)


def sign(text_material="HouseYellow"):
    """A sign held up in the air until a shot or a nail knocks it down."""
    return obj("Sign", layer="Props", comps=[
        comp("RigidBody", mass=3), comp("BoxCollider", size=[1.6, 0.8, 0.1]), comp("GX_Panel")], children=[
        obj("Board", scale=[1.6, 0.8, 0.08], comps=[mr("roundedBox", text_material)]),
        obj("Stripe", [0, 0, -0.05], scale=[1.3, 0.18, 0.02], comps=[mr("box", "Balloon")]),
    ])


def target_figure():
    """A shooting-gallery figure on a moving line: a projectile on its key knocks it away."""
    line_material = {"color": "#ffffff", "texture": "stripes", "tiling": [6, 1]}
    return obj("Target Figure", comps=[
        comp("Pandoll", ForcePower=10, offset=[0.6, 0], lineQuad="#line")], children=[
        obj("Figure", [0, 0.05, 0], layer="Props", comps=[
            comp("RigidBody", mass=1.5, isKinematic=True), comp("BoxCollider", size=[0.5, 1.7, 0.3], center=[0, 0.85, 0])],
            children=figure("Balloon")),
        obj("Key", [0, 1.0, -0.1], tag="PandollKey", layer="Props", comps=[comp("BoxCollider", size=[0.6, 1.8, 0.2])]),
        obj("Line", [0, 0.03, 0], [90, 0, 0], [3.2, 0.35, 1], [mr("quad", [line_material], castShadows=False)], id="line"),
    ])


TEMPLATES = {
    "Barrel": lambda: barrel(True),
    "PlainBarrel": lambda: barrel(False),
    "GiftBalloon": gift_balloon,
    "Chandelier": chandelier,
    "Tower": tower,
    "GiftBox": gift_box,
    "Table": table,
    "Sign": sign,
    "TargetFigure": target_figure,
}


def place(template, name, pos, rot=None, **overrides):
    return instance(template, name, pos, rot, **overrides)
