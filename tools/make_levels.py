#!/usr/bin/env python3
"""Writes the shared templates (assets/templates/player, effects) and the level scenes
(assets/levels/"Level N.json"). Run from the repository root: python3 tools/make_levels.py

Coordinates: Y up, the rig travels along +Z in its own frame; units are metres."""
import math

from scenegen import comp, instance, mr, obj, write

TEMPLATES = "assets/templates"
LEVELS = "assets/levels"

# ---------------------------------------------------------------------------------------------
# The player's rig: a cart on the track with the rope gun on top.


RIG_HEIGHT = 1.4  # the rig's origin rides at gun height above the track (waypoints are placed there)


def gun_rig():
    h = RIG_HEIGHT
    muzzle = obj("Muzzle", [0, 0.06, 1.02])
    model = obj("Model", scale=0.85, children=[
        muzzle,
        obj("Barrel", [0, 0.06, 0.5], [90, 0, 0], [0.17, 0.5, 0.17], [mr("cylinder", "GunDark")]),
        obj("Body", [0, 0, 0.05], None, [0.36, 0.32, 0.72], [mr("roundedBox", "Gun")]),
        obj("Stock", [0, -0.05, -0.42], None, [0.26, 0.28, 0.42], [mr("roundedBox", "Gun")]),
        obj("Sight", [0, 0.22, 0.1], None, [0.08, 0.1, 0.22], [mr("roundedBox", "GunDark")]),
        obj("Limb R", [0.33, 0.06, 0.78], [0, -22, 0], [0.62, 0.07, 0.1], [mr("roundedBox", "Wood")]),
        obj("Limb L", [-0.33, 0.06, 0.78], [0, 22, 0], [0.62, 0.07, 0.1], [mr("roundedBox", "Wood")]),
        obj("Coil", [0, 0.06, 0.94], None, [0.16, 0.16, 0.16], [mr("sphere", "Rope")]),
    ])
    gun = obj("Gun", [0, 1.5 - h, 0], None, None, [
        comp("RopeGun", enabled=False, firedelay=0.2, defaultBulletSpeed=3000),
        comp("GX_GunAnimations"),
        comp("AudioSource", clip="rope_shot", playOnAwake=False, volume=0.8),
    ], [obj("Recoil", children=[model])])
    cart = obj("Cart", [0, -h, -0.3], scale=0.7, children=[
        obj("Base", [0, 0.5, 0], None, [1.5, 0.34, 1.9], [mr("roundedBox", "Gun")]),
        obj("Deck", [0, 0.7, 0], None, [1.2, 0.08, 1.5], [mr("roundedBox", "GunDark")]),
        obj("Post", [0, 1.4, 0.43], None, [0.2, 0.72, 0.2], [mr("cylinder", "GunDark")]),
    ] + [
        obj(f"Wheel {i}", [x, 0.3, z], [0, 0, 90], [0.56, 0.12, 0.56], [mr("cylinder", "Rubber")])
        for i, (x, z) in enumerate([(0.8, 0.62), (-0.8, 0.62), (0.8, -0.62), (-0.8, -0.62)])
    ])
    return obj("Gun-0", tag="Player", layer="Player", comps=[
        comp("GunMovement", look=True, rotSpeed=3, _ignoreDistance=40, groundLayer=["Ground"]),
        comp("AudioSource", clip="travel", loop=True, playOnAwake=True, volume=0),
        comp("RigidBody", isKinematic=True, useGravity=False),
        comp("BoxCollider", isTrigger=True, size=[2.4, 2.6, 2.6], center=[0, 1.3 - h, 0.2]),
    ], children=[gun, cart, obj("CameraTarget", [0, 1.2 - h, 14])])


# ---------------------------------------------------------------------------------------------
# The rope projectile.


def rope_projectile():
    trail = obj("Trail", comps=[comp(
        "ParticleSystem", loop=True, playOnAwake=True, duration=1, emissionRate=60, startLifetime=0.35,
        startSpeed=0.2, startSize=0.12, endSize=0.02, endAlpha=0, startColor="#ffcc33", shape="Sphere",
        shapeRadius=0.04, maxParticles=64)], layer="Effects", id="trail")
    return obj("RopeProjectile", layer="Projectile", comps=[
        comp("RigidBody", useGravity=False, mass=0.5, collisionDetectionMode="ContinuousDynamic", interpolation="Interpolate"),
        comp("SphereCollider", isTrigger=True, radius=0.16),
        comp("RopeGunMover", speed=3000, RopeRenderer=["#ropeMesh"], TrailEffects=["#trail"],
             SpecialPowerParticle="#special", SuperPowerParicle="#super"),
        comp("Rope", maxTTL=10),
    ], children=[
        obj("Rope", [0, 0, -0.35], [90, 0, 0], [0.07, 0.42, 0.07], [mr("capsule", "Rope")], id="ropeMesh"),
        obj("Tip", [0, 0, 0.05], None, [0.2, 0.2, 0.2], [mr("sphere", "Rope")]),
        trail,
        obj("Special", comps=[comp("ParticleSystem", loop=True, playOnAwake=True, emissionRate=20,
                                   startLifetime=0.3, startSize=0.08, startColor="#ffffff", endAlpha=0,
                                   maxParticles=16)], layer="Effects", id="special"),
        obj("Super", active=False, layer="Effects", id="super"),
    ])


# ---------------------------------------------------------------------------------------------
# Pooled effects: bursts that switch themselves off.


def burst(name, colours, count, speed, size, lifetime=0.8, gravity=0.8, mesh_mode=True, shape="Sphere"):
    c1, c2 = colours
    fields = dict(duration=lifetime, loop=False, playOnAwake=True, bursts=[{"time": 0, "count": count}],
                  startLifetime=lifetime, startLifetimeRandom=0.3, startSpeed=speed, startSpeedRandom=0.5,
                  startSize=size, startSizeRandom=0.4, startColor=c1, randomBetweenColors=True, startColor2=c2,
                  gravityModifier=gravity, drag=1.2, shape=shape, endSize=0.1, endAlpha=0.2, spinSpeed=360,
                  maxParticles=max(count, 8))
    if mesh_mode:
        fields["renderMode"] = "Mesh"
    return obj(name, layer="Effects", comps=[comp("ParticleSystem", **fields), comp("AutoDeactivate", seconds=2)])


def praise(name, text, colour):
    label = obj("Label", comps=[
        comp("RectTransform", sizeDelta=[700, 180]),
        comp("Text", text=text, fontSize=120, fontStyle="Bold", alignment="MiddleCenter", color=colour,
             outlineWidth=0.22, outlineColor="#2b2450", raycastTarget=False),
    ])
    return obj(name, scale=0.006, layer="Effects", comps=[
        comp("Canvas", renderMode="WorldSpace"),
        comp("RectTransform", sizeDelta=[700, 180]),
        comp("AutoDeactivate", seconds=1.2),
    ], children=[label])


def emote(name, symbol, colour):
    bubble = obj("Bubble", comps=[
        comp("RectTransform", sizeDelta=[160, 160]),
        comp("Image", sprite="circle", color="#ffffff", raycastTarget=False),
    ], children=[obj("Symbol", comps=[
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
        comp("Text", text=symbol, fontSize=110, fontStyle="Bold", alignment="MiddleCenter", color=colour,
             raycastTarget=False)])])
    return obj(name, scale=0.006, layer="Effects", comps=[
        comp("Canvas", renderMode="WorldSpace"),
        comp("RectTransform", sizeDelta=[160, 160]),
        comp("FaceCamera"),
        comp("AutoDeactivate", seconds=1.5),
    ], children=[bubble])


EFFECTS = {
    "HitParticle": lambda: burst("HitParticle", ("#ffffff", "#ffe066"), 18, 4, 0.14),
    "ExplosionParticle": lambda: burst("ExplosionParticle", ("#ff7b3a", "#ffd43b"), 40, 7, 0.34, 1.0, 0.3),
    "ExplosionParticlePro": lambda: burst("ExplosionParticlePro", ("#ff4d3a", "#ffe066"), 80, 10, 0.5, 1.2, 0.3),
    "SkeletonHitParticle": lambda: burst("SkeletonHitParticle", ("#ffffff", "#e8e2d0"), 14, 3.5, 0.16),
    "SpecialPowerEffect": lambda: burst("SpecialPowerEffect", ("#42e0e0", "#b36bff"), 40, 6, 0.22, 0.9, 0.1),
    "PowerEffect": lambda: burst("PowerEffect", ("#b36bff", "#ffffff"), 24, 5, 0.18, 0.7, 0.2),
    "AngryEmote": lambda: emote("AngryEmote", "!", "#ff3b3b"),
    "ShockedEmote": lambda: emote("ShockedEmote", "!?", "#ffb000"),
    "NervousEmote": lambda: emote("NervousEmote", "...", "#4d9dff"),
    "GoodText": lambda: praise("GoodText", "GOOD!", "#7cf07c"),
    "AwesomeText": lambda: praise("AwesomeText", "AWESOME!", "#ffd43b"),
    "PerfectText": lambda: praise("PerfectText", "PERFECT!", "#42e0e0"),
    "ExellentText": lambda: praise("ExellentText", "EXCELLENT!", "#ff6fb5"),
}

POOL = [  # (category, template, copies made at start)
    ("Bullet_1", "RopeProjectile", 24),
    ("Hit_Particle", "HitParticle", 6),
    ("Explosion_Particle", "ExplosionParticle", 3),
    ("Explosion_Particle_pro", "ExplosionParticlePro", 2),
    ("SkeletonHit_Particle", "SkeletonHitParticle", 12),  # a hit every 0.2 s, each lasting 2 s
    ("SpecialPower_Effect", "SpecialPowerEffect", 2),
    ("Power_Effect", "PowerEffect", 6),
    ("Angry_Emote", "AngryEmote", 3),
    ("Shocked_Emote", "ShockedEmote", 3),
    ("Nervous_Emote", "NervousEmote", 3),
    ("Good_Text", "GoodText", 2),
    ("Awesome_Text", "AwesomeText", 2),
    ("Perfect_Text", "PerfectText", 2),
    ("Exellent_Text", "ExellentText", 2),
]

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
    return [{"path": "APR_Head", "children": [
        obj("Crown", [0, 0.22, 0], scale=[0.28, 0.12, 0.28], comps=[mr("cylinder", "Crown")], layer="Enemy")]}]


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
    "EnemyBoss": lambda: enemy_kind("Boss", "Boss", "BossRed", scale=1.3, extra_components=[
        comp("BossActions", MyTransform="#body", MaxDistanceToJump=9)], extra_overrides=crown()),
}

# ---------------------------------------------------------------------------------------------
# Scenery.


def tree(name, x, z, s=1.0, yaw=0):
    return obj(name, [x, 0, z], [0, yaw, 0], [s, s, s], children=[
        obj("Trunk", [0, 0.7, 0], None, [0.35, 0.7, 0.35], [mr("cylinder", "Trunk")]),
        obj("Canopy", [0, 2.1, 0], None, [1.8, 1.9, 1.8], [mr("sphere", "Tree")]),
        obj("Canopy2", [0.3, 2.9, 0.1], None, [1.1, 1.1, 1.1], [mr("sphere", "Tree")]),
    ])


def rock(name, x, z, s=1.0, yaw=0):
    return obj(name, [x, 0.25 * s, z], [8, yaw, 5], [1.2 * s, 0.7 * s, 1.0 * s], [mr("sphere", "Rock")])


def house(name, x, z, yaw, colour):
    return obj(name, [x, 0, z], [0, yaw, 0], children=[
        obj("Walls", [0, 1.5, 0], None, [4, 3, 4], [mr("roundedBox", colour)]),
        obj("Roof", [0, 3.4, 0], [0, 45, 0], [3.3, 1.1, 3.3], [mr("roundedBox", "Roof")]),
        obj("Door", [0, 0.9, 2.01], None, [0.9, 1.8, 0.06], [mr("box", "Trunk")]),
        obj("Window", [1.2, 1.9, 2.01], None, [0.8, 0.7, 0.06], [mr("box", "Glass")]),
        obj("Window 2", [-1.2, 1.9, 2.01], None, [0.8, 0.7, 0.06], [mr("box", "Glass")]),
    ], layer="Props")


def road_segments(points, width=3.4):
    """Flat road boxes between consecutive waypoints, with round joints at the turns."""
    out = []
    for i in range(len(points) - 1):
        (x0, z0), (x1, z1) = points[i], points[i + 1]
        dx, dz = x1 - x0, z1 - z0
        length = math.hypot(dx, dz)
        yaw = math.degrees(math.atan2(dx, dz))
        out.append(obj(f"Road {i}", [(x0 + x1) / 2, 0.02, (z0 + z1) / 2], [0, yaw, 0], [width, 0.04, length + 0.1],
                       [mr("box", "Road", castShadows=False)], layer="Ground"))
        out.append(obj(f"Rail L {i}", [(x0 + x1) / 2, 0.06, (z0 + z1) / 2], [0, yaw, 0], None, None, [
            obj("Bar", [-0.85, 0, 0], None, [0.12, 0.06, length], [mr("box", "Rail", castShadows=False)]),
            obj("Bar 2", [0.85, 0, 0], None, [0.12, 0.06, length], [mr("box", "Rail", castShadows=False)]),
        ]))
    for i, (x, z) in enumerate(points[1:-1]):
        out.append(obj(f"Road Joint {i}", [x, 0.021, z], None, [width, 0.04, width], [mr("cylinder", "Road", castShadows=False)],
                       layer="Ground"))
    return out


# ---------------------------------------------------------------------------------------------
# A level.


def enemy(eid, kind, pos):
    # Unrotated: characters face -Z, back along the track toward the coming rig.
    return instance(kind, eid.replace("e", "Enemy ", 1), pos, id=eid)


def level(index, waypoints, stages, scenery, enemies, title, hide_later_stages=True):
    """waypoints: [(x, z)]; stages: per waypoint, a list of enemy ids standing there."""
    wp_objs = [obj(f"Waypoint {i}", [x, RIG_HEIGHT, z], tag="Waypoint") for i, (x, z) in enumerate(waypoints)]
    start_x, start_z = waypoints[0]
    objects = [
        obj("Main Camera", [start_x, 4, start_z - 4], [20, 0, 0], None, [
            comp("Camera", fieldOfView=62, clearFlags="Skybox", farClipPlane=300,
                 cullingMask=["Default", "Ground", "Wall", "Props", "Enemy", "Effects", "Player", "Projectile", "UI",
                              "Ragdoll"]),
            comp("CameraBrain", blendTime=0.6),
            comp("AudioListener")], tag="MainCamera", id="mainCamera"),
        obj("Gameplay VCam", [start_x, 4, start_z - 4], comps=[
            comp("VirtualCamera", priority=1, follow="#rig", lookAt="#rig/CameraTarget",
                 followOffset=[0, 1.55, -3.3], binding="LockToTargetWithWorldUp", positionDamping=0.12,
                 aimDamping=0.08, fieldOfView=62),
            comp("CameraNoise", amplitudeGain=0)], id="vcam"),
        obj("Sun", [0, 20, 0], [50, -30, 0], comps=[
            comp("Light", color="#fff3df", intensity=1.05, shadows="Soft", shadowStrength=0.6)]),
        obj("Managers", children=[
            obj("GameManager", comps=[
                comp("GameManager", _SuperPowerData="#powerData", _enemyData=["Basic", "Armed", "Balloon", "Boss"],
                     AllColor=["#ffcc33", "#ff5a5f", "#4d9dff", "#7cf07c", "#b36bff", "#ff9f1c", "#42e0e0", "#ffffff"])]),
            obj("SuperPowerData", comps=[comp("GX_SuperPowerData", superPowers=[
                {"type": "Default", "powerForce": 8}, {"type": "TripleShot", "powerForce": 12}],
                currentSuperPower={"type": "Default", "powerForce": 8})], id="powerData"),
            obj("Loadout", comps=[comp("PlayerManager", gunMode="UseTransform", guns=["#rig"])]),
            obj("Menu", comps=[comp("UiManager", playerMovement="#rig", _ropeGun="#rig/Gun")]),
            obj("Audio", comps=[comp("AudioSource", playOnAwake=False),
                                comp("AudioManager", sfxManager="Default",
                                     balloonClips=["balloon_pop_0", "balloon_pop_1", "balloon_pop_2"])]),
            obj("Vibration", comps=[comp("VibrationManager", haptic=["LightImpact", "MediumImpact", "HeavyImpact"])]),
            obj("Cameras", comps=[comp("GX_CameraManager")]),
            obj("ObjectPooler", comps=[comp("GX_ObjectPooler", objects=[
                {"type": t, "blueprint": b, "amount": n} for t, b, n in POOL])]),
        ]),
        obj("Level", comps=[
            comp("GX_LevelInfo", levelIndex=index, _enemyParent="#enemies", _wayPointParent="#waypoints",
                 mainCamera="#mainCamera", mainVirtualCamera="#vcam", disableEnemies=hide_later_stages),
            comp("GX_WaypointInfo", _wayPointParent="#waypoints", stages=[
                {"point": f"#waypoints/Waypoint {i}", "enemies": [f"#{e}" for e in stage]}
                for i, stage in enumerate(stages)]),
        ]),
        obj("Waypoints", children=wp_objs, id="waypoints"),
        obj("Enemies", children=enemies, id="enemies"),
        instance("GunRig", "Gun-0", [start_x, RIG_HEIGHT, start_z], [0, 0, 0], id="rig"),
        obj("Ground", [0, -0.05, 40], None, [24, 0.1, 24], [
            mr("plane", "Ground", castShadows=False), comp("BoxCollider", size=[10, 1, 10], center=[0, -0.5, 0]),
            comp("GX_Ground")], layer="Ground"),
        # Far below the level: what the fall probe recognises, and the volume that removes what falls.
        obj("WorldGround", [0, -40, 40], comps=[comp("BoxCollider", size=[600, 1, 600])], layer="Ground"),
        obj("KillVolume", [0, -30, 40], comps=[comp("BoxCollider", size=[600, 6, 600]), comp("FallDetector")]),
    ] + road_segments(waypoints) + scenery
    settings = {"lighting": {"ambientSky": "#cfe6ff", "ambientGround": "#a89a8a", "skyTop": "#4aa8f0",
                             "skyHorizon": "#d8f1ff", "fogColor": "#d8f1ff", "fogStart": 35, "fogEnd": 110,
                             "shadowDistance": 45}}
    write(f"{LEVELS}/Level {index}.json", {"settings": settings, "objects": objects},
          f"{title} Made by tools/make_levels.py.")


def level1():
    # A gentle S-bend through a village: one enemy, then a pair, then one more.
    wps = [(0, 0), (0, 14), (6, 26), (6, 40), (-2, 52), (-2, 66), (-2, 78)]
    enemies = [
        enemy("e1", "EnemyGrunt", [0.5, 0, 21]),
        enemy("e2", "EnemyBlue", [5, 0, 47]),
        enemy("e3", "EnemyGrunt", [7.5, 0, 48]),
        enemy("e4", "EnemyBlue", [-2.5, 0, 60]),
    ]
    stages = [[], ["e1"], [], ["e2", "e3"], ["e4"], [], []]
    scenery = [
        tree("Tree 1", -5, 6, 1.1), tree("Tree 2", 5, 9, 0.9, 40), tree("Tree 3", -6, 18, 1.2, 80),
        tree("Tree 4", 12, 22, 1.0), tree("Tree 5", 0, 32, 1.3, 20), tree("Tree 6", 12, 36, 0.9),
        tree("Tree 7", -7, 44, 1.1), tree("Tree 8", 4, 58, 1.2), tree("Tree 9", -9, 62, 1.0),
        tree("Tree 10", 3, 72, 1.1), tree("Tree 11", -8, 76, 1.3),
        rock("Rock 1", 3, 4, 1.0, 30), rock("Rock 2", -3.5, 28, 1.3, 70), rock("Rock 3", 10, 44, 0.8),
        rock("Rock 4", -6, 56, 1.1, 10),
        house("House 1", -9, 30, 90, "HouseYellow"), house("House 2", 14, 30, -90, "HousePink"),
        house("House 3", -10, 52, 90, "HouseBlue"), house("House 4", 6, 66, -90, "HouseYellow"),
    ]
    level(1, wps, stages, scenery, enemies, "Level 1: the village road.")


def level2():
    # Out to the farm: an armed enemy, a group, and one hanging from balloons.
    wps = [(0, 0), (0, 12), (-5, 24), (-5, 36), (2, 48), (2, 60), (-3, 72), (-3, 84)]
    enemies = [
        enemy("e1", "EnemyGrunt", [1, 0, 19]),
        enemy("e2", "EnemyArmed", [-5.5, 0, 31]),
        enemy("e3", "EnemyGrunt", [0, 0, 55]),
        enemy("e4", "EnemyArmed", [3, 0, 56]),
        enemy("e5", "EnemyBlue", [4.5, 0, 54]),
        enemy("e6", "EnemyBalloon", [-2, 1.2, 68]),
        enemy("e7", "EnemyGrunt", [-4.5, 0, 67]),
    ]
    stages = [[], ["e1"], ["e2"], [], ["e3", "e4", "e5"], ["e6", "e7"], [], []]
    scenery = [
        tree("Tree 1", 5, 5, 1.0), tree("Tree 2", -6, 10, 1.2, 40), tree("Tree 3", 6, 20, 1.1),
        tree("Tree 4", -12, 28, 1.3), tree("Tree 5", 3, 34, 0.9), tree("Tree 6", -11, 44, 1.0),
        tree("Tree 7", 9, 50, 1.2), tree("Tree 8", -6, 58, 1.1), tree("Tree 9", 8, 66, 1.0),
        tree("Tree 10", -10, 76, 1.2), tree("Tree 11", 4, 82, 1.1),
        rock("Rock 1", -3, 16, 1.2), rock("Rock 2", 4, 42, 1.0, 40), rock("Rock 3", -8, 64, 1.3),
        house("Barn", -14, 36, 90, "Roof"), house("House 1", 10, 58, -90, "HouseBlue"),
        house("House 2", -11, 80, 90, "HousePink"),
    ]
    level(2, wps, stages, scenery, enemies, "Level 2: the farm.")


def level3():
    # The fortress: groups, a balloon rider with an armed friend, and the boss at the end.
    wps = [(0, 0), (0, 13), (6, 25), (6, 38), (0, 50), (0, 63), (-4, 76), (-4, 88)]
    enemies = [
        enemy("e1", "EnemyGrunt", [-1, 0, 19]),
        enemy("e2", "EnemyBlue", [1.5, 0, 20]),
        enemy("e3", "EnemyBalloon", [6.5, 1.2, 44]),
        enemy("e4", "EnemyArmed", [4, 0, 45]),
        enemy("e5", "EnemyBoss", [0, 0, 71]),
        enemy("e6", "EnemyGrunt", [-2.5, 0, 69]),
        enemy("e7", "EnemyArmed", [2.5, 0, 69]),
    ]
    stages = [[], ["e1", "e2"], [], ["e3", "e4"], [], ["e5", "e6", "e7"], [], []]
    scenery = [
        tree("Tree 1", -5, 6, 1.2), tree("Tree 2", 5, 8, 1.0), tree("Tree 3", -6, 30, 1.1),
        tree("Tree 4", 13, 32, 1.2), tree("Tree 5", -7, 56, 1.0), tree("Tree 6", 7, 58, 1.1),
        rock("Rock 1", 3, 16, 1.3), rock("Rock 2", 11, 46, 1.1), rock("Rock 3", -6, 80, 1.2),
        house("Tower 1", -10, 66, 90, "Wall"), house("Tower 2", 9, 74, -90, "Wall"),
        house("Keep", -4, 96, 180, "Wall"),
    ]
    level(3, wps, stages, scenery, enemies, "Level 3: the fortress.")


def enemy_lineup():
    """A dev scene with every enemy kind side by side, for looking at them."""
    kinds = list(ENEMY_KINDS)
    objects = [
        obj("Main Camera", [0, 2.2, -7], [8, 0, 0], None, [
            comp("Camera", fieldOfView=50, clearFlags="Skybox"), comp("AudioListener")], tag="MainCamera"),
        obj("Sun", [0, 20, 0], [50, -30, 0], comps=[comp("Light", color="#fff3df", intensity=1.05, shadows="Soft")]),
        obj("Ground", [0, -0.05, 0], None, [6, 0.1, 6], [
            mr("plane", "Ground", castShadows=False), comp("BoxCollider", size=[10, 1, 10], center=[0, -0.5, 0])],
            layer="Ground"),
        obj("Pool", comps=[comp("GX_ObjectPooler", objects=[
            {"type": t, "blueprint": b, "amount": 1} for t, b, n in POOL if t != "Bullet_1"])]),
    ] + [instance(k, k, [(i - (len(kinds) - 1) / 2) * 1.6, 0, 0]) for i, k in enumerate(kinds)]
    write(f"{LEVELS}/dev/enemies.json", {"settings": {"lighting": {"ambientSky": "#cfe6ff", "ambientGround": "#a89a8a"}},
                                          "objects": objects}, "Every enemy kind. Made by tools/make_levels.py.")


def sound_table():
    # The sound ids the game plays by number; every id names a synthesized clip.
    clips = ["voice_0", "voice_1", "voice_2", "voice_3", "voice_4", "voice_5",  # 0-5 cut-scene voices
             "door",                                                              # 6
             "click", "click", "click", "click", "click", "click", "click", "click",  # 7-14 spare
             "click",                                                             # 15 button press
             "click",                                                             # 16 spare
             "target",                                                            # 17
             "power",                                                             # 18
             "win",                                                               # 19
             "lose",                                                              # 20
             "coins",                                                             # 21
             "upgrade",                                                           # 22
             "unlock",                                                            # 23
             "reward",                                                            # 24
             "no_coins",                                                          # 25
             "tab",                                                               # 26
             "coin",                                                              # 27
             "select",                                                            # 28
             "locked",                                                            # 29
             "maxed",                                                             # 30
             "special_power",                                                     # 31
             "click",                                                             # 32 spare
             "pick",                                                              # 33
             "gift",                                                              # 34
             "click", "click",                                                    # 35-36 spare
             "boss_on",                                                           # 37
             "boss_order",                                                        # 38
             "cage_drop",                                                         # 39
             "zone_0", "zone_1",                                                  # 40-41
             "hero_victory",                                                      # 42
             "hero_voice"]                                                        # 43
    write("assets/data/SFX_Manager/Default.json", {"audios": clips},
          "Sound table: the position of a clip is its sound id. Made by tools/make_levels.py.")


def main():
    write(f"{TEMPLATES}/player/GunRig.json", gun_rig(), "The player's rig: cart, rope gun, trigger volume. Made by tools/make_levels.py.")
    write(f"{TEMPLATES}/player/RopeProjectile.json", rope_projectile(), "A pooled rope projectile. Made by tools/make_levels.py.")
    for name, make in EFFECTS.items():
        write(f"{TEMPLATES}/effects/{name}.json", make(), "A pooled effect. Made by tools/make_levels.py.")
    for name, make in ENEMY_KINDS.items():
        write(f"{TEMPLATES}/enemies/kinds/{name}.json", make(), "An enemy kind. Made by tools/make_levels.py.")
    write(f"{TEMPLATES}/effects/FallingSound.json", falling_sound(), "Left where an enemy falls. Made by tools/make_levels.py.")
    sound_table()
    level1()
    level2()
    level3()
    enemy_lineup()


if __name__ == "__main__":
    main()
