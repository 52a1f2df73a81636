"""Enemy kinds: variants of the ragdoll character template."""
import math

from scenegen import comp, mr, obj

# ---------------------------------------------------------------------------------------------
# Enemy kinds: game variants of the ragdoll character (assets/templates/enemies/EnemyBasic.json,
# made by tools/make_enemy_template.py). Characters face -Z when placed unrotated.

BODY_PARTS = ["APR_Root", "APR_Body", "APR_UpperRightArm", "APR_LowerRightArm", "APR_UpperLeftArm",
              "APR_LowerLeftArm"]
FACES = [("Normal", "FaceNormal"), ("Happy", "FaceHappy"), ("Angry", "Face"), ("Sad", "FaceSad"), ("Dead", "FaceDead")]


def recolour(colour, parts=BODY_PARTS):
    return [{"path": f"{p}/Mesh", "components": [mr_fields(colour)]} for p in parts]


def mr_fields(colour):
    return {"type": "MeshRenderer", "fields": {"materials": [colour]}}


def enemy_kind(name, kind, colour, extra_components=None, extra_overrides=None, children=None, scale=None):
    components = [
        comp("Enemy", _enemyData=kind, Skeleton=True, FallLayer=["Ground"], FallingCube="FallingSound"),
        comp("FollowPlayer", maxDistance=14),
    ] + (extra_components or [])
    overrides = recolour(colour) + [
        {"path": "APR_Head", "components": [
            comp("ChangeFace", faceMeshRenderer="#head/Face",
                 faceList=[{"faceGesture": g, "material": m} for g, m in FACES]),
            comp("EmoteController")]},
    ] + (extra_overrides or [])
    o = {"template": "EnemyBasic", "name": name, "components": components, "overrides": overrides}
    if children:
        o["children"] = children
    if scale is not None:
        o["scale"] = scale
    return o


def weapon_holder():
    models = [
        obj("Bat", [0, -0.22, 0], None, None, [comp("BoxCollider", size=[0.07, 0.5, 0.07])], [
            obj("Mesh", scale=[0.08, 0.26, 0.08], comps=[mr("cylinder", "Wood")])], active=False, layer="Enemy"),
        obj("Knife", [0, -0.16, 0], None, None, [comp("BoxCollider", size=[0.05, 0.34, 0.02])], [
            obj("Blade", [0, -0.04, 0], scale=[0.05, 0.24, 0.02], comps=[mr("box", "Metal")]),
            obj("Handle", [0, 0.12, 0], scale=[0.05, 0.09, 0.05], comps=[mr("cylinder", "GunDark")])],
            active=False, layer="Enemy"),
    ]
    return obj("Weapons", tag="Weapon", layer="Enemy", comps=[
        comp("EnemyRandomWeapon"), comp("SphereCollider", isTrigger=True, radius=0.22)], children=models,
        siblingIndex=0)


def balloon_bunch(colours):
    """Balloons the character hangs from: each a kinematic body whose joint holds the right hand."""
    hand = (-0.27, 0.88)  # the right hand's rest position in the character
    out = []
    for i, c in enumerate(colours):
        x = (i - (len(colours) - 1) / 2) * 0.32
        y = 2.7 + 0.18 * (i % 2)
        length = y - hand[1] - 0.34  # from the knot down to the hand
        out.append(obj(f"Balloon {i}", [hand[0] + x, y, 0], comps=[
            comp("RigidBody", isKinematic=True, useGravity=False),
            comp("SphereCollider", isTrigger=True, radius=0.32),
            comp("EnemyBaloonPart", effectColor=BALLOON_HEX[c], scaleValue=1.3, scaleTime=0.12, isMainBalloon=(i == 0)),
            comp("ConfigurableJoint", connectedBody="#righthand", anchor=[-x, hand[1] - y, 0],
                 xMotion="Locked", yMotion="Locked", zMotion="Locked"),
        ], children=[
            obj("Mesh", scale=[0.55, 0.66, 0.55], comps=[mr("sphere", c)]),
            obj("Knot", [0, -0.34, 0], scale=[0.1, 0.08, 0.1], comps=[mr("sphere", c)]),
            obj("String", [-x / 2, -0.34 - length / 2, 0], [0, 0, -math.degrees(math.atan2(x, length))],
                [0.015, length / 2, 0.015], [mr("cylinder", "String", castShadows=False)]),
        ], layer="Enemy"))
    return [obj("Balloons", children=out)]


BALLOON_HEX = {"Balloon": "#ff6fb5", "BalloonYellow": "#ffd43b", "BalloonCyan": "#42e0e0"}


def crown():
    """A big gold crown with five points: the boss reads as the boss from the far end of a stop."""
    points = [obj(f"Point {k}", [0.17 * math.sin(math.radians(72 * k)), 0.2, 0.17 * math.cos(math.radians(72 * k))],
                  [0, 72 * k, 45], [0.09, 0.09, 0.05], [mr("box", "Crown")], layer="Enemy") for k in range(5)]
    return [{"path": "APR_Head", "children": [
        obj("Crown", [0, 0.24, 0], layer="Enemy", children=[
            obj("Band", scale=[0.4, 0.09, 0.4], comps=[mr("cylinder", "Crown")], layer="Enemy")] + points)]}]


def health_bar():
    """The bar over the boss's head: a dark back and the red fill the boss's hit points shrink.
    Its sizes are in the boss's scaled space."""
    return obj("HealthBar", comps=[comp("BossHealthBar", fill="#bossFill", height=0.75)], layer="Enemy", children=[
        obj("Back", scale=[0.62, 0.12, 0.02], comps=[mr("box", "HealthBack", castShadows=False)], layer="Enemy"),
        obj("Fill", [0, 0, -0.015], scale=[0.58, 0.085, 0.02], comps=[mr("box", "HealthFill", castShadows=False)],
            layer="Enemy", id="bossFill"),
    ])


def falling_sound():
    return obj("FallingSound", comps=[comp("AudioSource", clip="fall", playOnAwake=True, spatialBlend=1),
                                      comp("FallingSoundCube")])


ENEMY_KINDS = {
    "EnemyGrunt": lambda: enemy_kind("Grunt", "Basic", "EnemyRed"),
    "EnemyBlue": lambda: enemy_kind("Grunt", "Basic", "EnemyBlue"),
    "EnemyArmed": lambda: enemy_kind("Armed", "Armed", "EnemyGreen", extra_overrides=[
        {"path": "APR_RightHand", "children": [weapon_holder()]}]),
    "EnemyBalloon": lambda: enemy_kind("Balloon Rider", "Balloon", "EnemyPurple",
                                       children=balloon_bunch(["Balloon", "BalloonYellow", "BalloonCyan"])),
    # Half as tall again as a grunt and then some, crowned, with its health over its head.
    "EnemyBoss": lambda: enemy_kind("Boss", "Boss", "BossRed", scale=1.75, extra_components=[
        comp("BossActions", MyTransform="#body", MaxDistanceToJump=9)], extra_overrides=crown(),
        children=[health_bar()]),
}
