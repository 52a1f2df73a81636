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


def gun_rig():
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
    gun = obj("Gun", [0, 1.5, 0], None, None, [
        comp("RopeGun", enabled=False, firedelay=0.2, defaultBulletSpeed=3000),
        comp("GX_GunAnimations"),
        comp("AudioSource", clip="rope_shot", playOnAwake=False, volume=0.8),
    ], [obj("Recoil", children=[model])])
    cart = obj("Cart", children=[
        obj("Base", [0, 0.5, 0], None, [1.5, 0.34, 1.9], [mr("roundedBox", "Gun")]),
        obj("Deck", [0, 0.7, 0], None, [1.2, 0.08, 1.5], [mr("roundedBox", "GunDark")]),
        obj("Post", [0, 1.0, 0], None, [0.2, 0.32, 0.2], [mr("cylinder", "GunDark")]),
    ] + [
        obj(f"Wheel {i}", [x, 0.3, z], [0, 0, 90], [0.56, 0.12, 0.56], [mr("cylinder", "Rubber")])
        for i, (x, z) in enumerate([(0.8, 0.62), (-0.8, 0.62), (0.8, -0.62), (-0.8, -0.62)])
    ])
    return obj("Gun-0", tag="Player", layer="Player", comps=[
        comp("GunMovement", look=True, rotSpeed=3, _ignoreDistance=40, groundLayer=["Ground"]),
        comp("AudioSource", clip="travel", loop=True, playOnAwake=True, volume=0),
        comp("RigidBody", isKinematic=True, useGravity=False),
        comp("BoxCollider", isTrigger=True, size=[1.8, 2.2, 1.8], center=[0, 1.1, 0]),
    ], children=[gun, cart, obj("CameraTarget", [0, 1.0, 11])])


# ---------------------------------------------------------------------------------------------
# The rope projectile.


def rope_projectile():
    trail = obj("Trail", comps=[comp(
        "ParticleSystem", loop=True, playOnAwake=True, duration=1, emissionRate=60, startLifetime=0.35,
        startSpeed=0.2, startSize=0.12, endSize=0.02, endAlpha=0, startColor="#ffcc33", shape="Sphere",
        shapeRadius=0.04, maxParticles=64)], layer="Effects", id="trail")
    return obj("RopeProjectile", layer="Projectile", comps=[
        comp("RigidBody", useGravity=False, mass=0.5, collisionDetectionMode="ContinuousDynamic"),
        comp("SphereCollider", isTrigger=True, radius=0.16),
        comp("RopeGunMover", speed=3000, RopeRenderer=["#ropeMesh"], TrailEffects=["#trail"],
             SpecialPowerParticle="#special", SuperPowerParicle="#super"),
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
        comp("FaceCamera"),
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
    ("SkeletonHit_Particle", "SkeletonHitParticle", 4),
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


def stand_in_enemy(eid, name, pos, yaw, colour):
    """A character that stands at its stop (the ragdoll enemies replace these)."""
    return obj(name, pos, [0, yaw, 0], None, [comp("Enemy")], [
        obj("APR_Root", [0, 0.95, 0], None, [0.5, 0.3, 0.36], [mr("capsule", colour)], tag="Root"),
        obj("APR_Body", [0, 1.3, 0], None, [0.62, 0.42, 0.44], [mr("capsule", colour)], tag="Body"),
        obj("APR_Head", [0, 1.95, 0], None, [0.62, 0.62, 0.62], [mr("sphere", "Skin")], tag="Head", children=[
            obj("Face", [0, 0, 0.505], [0, 180, 0], [0.9, 0.9, 0.9], [mr("quad", "Face", castShadows=False)])]),
        obj("Arm R", [0.46, 1.25, 0], [0, 0, 28], [0.2, 0.36, 0.2], [mr("capsule", colour)]),
        obj("Arm L", [-0.46, 1.25, 0], [0, 0, -28], [0.2, 0.36, 0.2], [mr("capsule", colour)]),
        obj("Leg R", [0.17, 0.42, 0], None, [0.24, 0.4, 0.24], [mr("capsule", "GunDark")]),
        obj("Leg L", [-0.17, 0.42, 0], None, [0.24, 0.4, 0.24], [mr("capsule", "GunDark")]),
    ], tag="Enemy", layer="Enemy", id=eid)


def level(index, waypoints, stages, scenery, enemies, title):
    """waypoints: [(x, z)]; stages: per waypoint, a list of enemy ids standing there."""
    wp_objs = [obj(f"Waypoint {i}", [x, 0, z], tag="Waypoint") for i, (x, z) in enumerate(waypoints)]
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
                 followOffset=[0, 3.3, -4.6], binding="LockToTargetWithWorldUp", positionDamping=0.12,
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
                 mainCamera="#mainCamera", mainVirtualCamera="#vcam"),
            comp("GX_WaypointInfo", _wayPointParent="#waypoints", stages=[
                {"point": f"#waypoints/Waypoint {i}", "enemies": [f"#{e}" for e in stage]}
                for i, stage in enumerate(stages)]),
        ]),
        obj("Waypoints", children=wp_objs, id="waypoints"),
        obj("Enemies", children=enemies, id="enemies"),
        instance("GunRig", "Gun-0", [start_x, 0, start_z], [0, 0, 0], id="rig"),
        obj("WorldGround", [0, -0.05, 40], None, [24, 0.1, 24], [
            mr("plane", "Ground", castShadows=False), comp("BoxCollider", size=[10, 1, 10], center=[0, -0.5, 0])],
            layer="Ground"),
    ] + road_segments(waypoints) + scenery
    settings = {"lighting": {"ambientSky": "#cfe6ff", "ambientGround": "#a89a8a", "skyTop": "#4aa8f0",
                             "skyHorizon": "#d8f1ff", "fogColor": "#d8f1ff", "fogStart": 35, "fogEnd": 110,
                             "shadowDistance": 45}}
    write(f"{LEVELS}/Level {index}.json", {"settings": settings, "objects": objects},
          f"{title} Made by tools/make_levels.py.")


def level1():
    # A gentle S-bend through a village: stops at 1, 3 and 4.
    wps = [(0, 0), (0, 14), (6, 26), (6, 40), (-2, 52), (-2, 66), (-2, 78)]
    enemies = [
        stand_in_enemy("e1", "Enemy 1", [0.5, 0, 20], 180, "EnemyRed"),
        stand_in_enemy("e2", "Enemy 2", [5, 0, 47], 180, "EnemyBlue"),
        stand_in_enemy("e3", "Enemy 3", [7.5, 0, 48], 190, "EnemyRed"),
        stand_in_enemy("e4", "Enemy 4", [-2.5, 0, 60], 180, "EnemyBlue"),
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
    sound_table()
    level1()


if __name__ == "__main__":
    main()
