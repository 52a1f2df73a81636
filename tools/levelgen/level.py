"""The level builder: cameras, the stage registry, managers, the loadout and its catalogue, the
menu canvas and the fade, the menus' 3D set-ups, the new-gun preview of boss levels, ground and
kill volume."""
import math

from scenegen import comp, instance, mr, obj, write

from levelgen.effects import POOL
from levelgen.guns import CATALOGUE, ROPE_CANNON_ID, ROPE_COLOURS
from levelgen.menus import tracking_question
from levelgen.rig import RIG_HEIGHT
from levelgen.scenery import road_segments
from levelgen.settings import SETTINGS

LEVELS = "assets/levels"

# The gameplay camera, relative to the rig (whose origin rides at gun height): where it sits,
# the point ahead it looks at, and its vertical field of view.
CAMERA_FOLLOW = [0, 2.4, -3.9]
CAMERA_LOOK_AT = [0, -RIG_HEIGHT, 10]
CAMERA_FOV = 60

# ---------------------------------------------------------------------------------------------
# A level.


def enemy(eid, kind, pos):
    # Unrotated: characters face -Z, back along the track toward the coming rig.
    return instance(kind, eid.replace("e", "Enemy ", 1), pos, id=eid)


def new_gun_preview(gun_id):
    """The stage the new-gun offer shows: the offered gun turning on a plinth in front of a
    camera of its own, far below the level (children 0 and 1 switch on when it shows)."""
    blueprint = None
    n = 0
    for g in CATALOGUE:
        for _ in g["skins"]:
            if n == gun_id:
                blueprint = g["blueprint"]
            n += 1
    spin = comp("Animator", defaultState="Spin", clips=[{"name": "Spin", "length": 6, "curves": [
        {"path": "", "property": "Rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 3, "value": [0, 180, 0]},
                                                     {"time": 6, "value": [0, 360, 0]}]}]}],
                states=[{"name": "Spin", "clip": "Spin", "loop": True}])
    stage = obj("Stage", active=False, layer="Preview", children=[
        obj("Plinth", [0, -0.2, 0], None, [1.2, 0.1, 1.2], [mr("cylinder", "PreviewFloor")], layer="Preview"),
        obj("Turntable", [0, 0.35, 0], comps=[spin], layer="Preview", children=[
            instance(blueprint, "Gun", [0, 0, 0], [0, -90, 0], 0.8, layer="Preview")]),
    ])
    # It sees the stage's models (their parts are on the Default layer); the level is far above.
    cam = obj("PreviewCamera", [0, 1.9, -7.5], [12, 0, 0], active=False, id="previewCam", comps=[
        comp("Camera", fieldOfView=40, clearFlags="SolidColor", clearColor="#ffcf5c", depth=5,
             cullingMask=["Preview", "Default"])])
    return obj("NewGunPreview", [0, -200, 0], comps=[
        comp("TakeNewGun", _newItemCamera="#previewCam", _normalCam="#mainCamera", GunID=gun_id)], children=[stage, cam])


# ---------------------------------------------------------------------------------------------
# The menus' 3D set-ups, far below the level, in front of the menu camera (GX_LevelInfo.uiCamera,
# which sees only this far). Children by position: 0 the shop previews (0 the guns, 1 the rope),
# 2 the gift, 3 the celebrations of the random item panel, 4 the upgrade burst (child 0) and the
# king (child 1). The menu camera clears only depth, so on the start screen it adds nothing.

SHOP_DEPTH = 4.0   # how far in front of the menu camera the previews stand


def _spin_clip(name, length, curves, loop=True):
    return {"name": name, "length": length, "curves": curves}


def _key(prop, pairs, path=""):
    return {"path": path, "property": prop, "keys": [{"time": t, "value": v} for t, v in pairs]}


def shop_gun_holder():
    """What GX_Shop3DModel copies for every gun: a turntable that shows the gun side on."""
    return obj("ShopGunHolder", rot=[0, -125, 0], scale=0.8, layer="Preview")


def rope_preview():
    """A coil of rope with loops circling it and two tassels bobbing under it, every piece in the
    one preview material the shop tints."""
    centre = [0, 0.6, SHOP_DEPTH]
    body = lambda: comp("RigidBody", isKinematic=True, useGravity=False)
    pieces = [obj("Coil", [0, 0, 0], [90, 0, 0], [0.55, 0.22, 0.55], [mr("cylinder", "RopePreview"), body(),
                                                                   comp("RopeShop3DAnimateController", Center=True)],
                  layer="Preview", id="ropeCoil")]
    for i in range(6):
        a = math.radians(i * 60)
        pieces.append(obj(f"Loop {i}", [0.62 * math.cos(a), 0.0, 0.62 * math.sin(a)], [0, -i * 60, 0], [0.14, 0.14, 0.3],
                          [mr("capsule", "RopePreview"), body(),
                           comp("RopeShop3DController", orbitSpeed=1.6, centerOfOrbit="#ropeCentre")], layer="Preview"))
    for i, x in enumerate((-0.16, 0.16)):
        pieces.append(obj(f"Tassel {i}", [x, -0.36, -0.1], None, [0.09, 0.2, 0.09],
                          [mr("capsule", "RopePreview"), body(), comp("RopeShop3DAnimateController", Center=False)],
                          layer="Preview"))
    return obj("RopePreview", centre, active=False, layer="Preview", children=[
        obj("Rope", [0, 0, 0], [14, 0, 0], 0.65, layer="Preview", children=pieces),
        obj("Centre", [0, 0, 0], layer="Preview", id="ropeCentre"),
    ])


def gift_box():
    lid_open = _key("Position", [(0, [0, 0.36, 0]), (0.3, [0, 0.95, -0.2]), (0.6, [0, 1.3, -0.5])], "Lid")
    lid_turn = _key("Rotation", [(0, [0, 0, 0]), (0.6, [-60, 0, 0])], "Lid")
    wobble = _key("Scale", [(0, [1, 1, 1]), (0.3, [1.15, 0.85, 1.15]), (0.6, [1, 1, 1])], "Box")
    anim = comp("Animator", defaultState="Idle", clips=[
        _spin_clip("Idle", 1.2, [_key("Position", [(0, [0, 0.36, 0]), (0.6, [0, 0.42, 0]), (1.2, [0, 0.36, 0])], "Lid")]),
        _spin_clip("Open", 0.6, [lid_open, lid_turn, wobble])],
        states=[{"name": "Idle", "clip": "Idle", "loop": True},
                {"name": "Open", "clip": "Open", "trigger": "open"}])
    return obj("Gift", [0, -0.1, 0], scale=0.55, comps=[comp("RotatorD", rotateSpeed=70), anim], layer="Preview", children=[
        obj("Box", children=[
            obj("Body", None, None, [0.9, 0.7, 0.9], [mr("roundedBox", "GiftRed")], layer="Preview"),
            obj("Band X", [0, 0, 0], None, [0.2, 0.72, 0.92], [mr("box", "GiftRibbon")], layer="Preview"),
            obj("Band Z", [0, 0, 0], None, [0.92, 0.72, 0.2], [mr("box", "GiftRibbon")], layer="Preview")],
            layer="Preview"),
        obj("Lid", [0, 0.36, 0], children=[
            obj("Top", None, None, [1.0, 0.2, 1.0], [mr("roundedBox", "GiftRed")], layer="Preview"),
            obj("Band", [0, 0, 0], None, [0.22, 0.22, 1.02], [mr("box", "GiftRibbon")], layer="Preview"),
            obj("Bow L", [-0.16, 0.16, 0], [0, 0, 35], [0.26, 0.12, 0.16], [mr("capsule", "GiftRibbon")], layer="Preview"),
            obj("Bow R", [0.16, 0.16, 0], [0, 0, -35], [0.26, 0.12, 0.16], [mr("capsule", "GiftRibbon")], layer="Preview")],
            layer="Preview"),
    ])


def confetti(name, colours, pos):
    c1, c2 = colours
    return obj(name, pos, active=False, layer="Effects", comps=[
        comp("ParticleSystem", duration=1.2, loop=False, playOnAwake=True, bursts=[{"time": 0, "count": 60}],
             startLifetime=1.4, startLifetimeRandom=0.3, startSpeed=4.5, startSpeedRandom=0.5, startSize=0.07,
             startSizeRandom=0.4, startColor=c1, randomBetweenColors=True, startColor2=c2, gravityModifier=0.7,
             drag=0.8, shape="Sphere", shapeRadius=0.2, endSize=0.08, endAlpha=0.3, spinSpeed=360, maxParticles=80,
             renderMode="Mesh"),
        comp("AutoDeactivate", seconds=2)])


def king():
    """The king behind the random item panel: idles, and cheers on the triggers "1" and "2"."""
    cheer1 = _spin_clip("Cheer1", 0.8, [_key("Position", [(0, [0, 0, 0]), (0.25, [0, 0.5, 0]), (0.5, [0, 0, 0]),
                                                         (0.65, [0, 0.2, 0]), (0.8, [0, 0, 0])], "Body")])
    cheer2 = _spin_clip("Cheer2", 0.8, [_key("Rotation", [(0, [0, 0, 0]), (0.4, [0, 180, 0]), (0.8, [0, 360, 0])], "Body"),
                                        _key("Position", [(0, [0, 0, 0]), (0.4, [0, 0.3, 0]), (0.8, [0, 0, 0])], "Body")])
    idle = _spin_clip("Idle", 1.6, [_key("Rotation", [(0, [0, 0, -4]), (0.8, [0, 0, 4]), (1.6, [0, 0, -4])], "Body")])
    anim = comp("Animator", defaultState="Idle", clips=[idle, cheer1, cheer2], states=[
        {"name": "Idle", "clip": "Idle", "loop": True},
        {"name": "Cheer1", "clip": "Cheer1", "trigger": "1", "next": "Idle"},
        {"name": "Cheer2", "clip": "Cheer2", "trigger": "2", "next": "Idle"}])
    # Faces the menu camera (the character's front is -Z).
    return obj("King", [0, 0.8, SHOP_DEPTH + 3], scale=0.6, active=False, layer="Preview", comps=[anim], children=[
        obj("Body", layer="Preview", children=[
            obj("Robe", [0, 0, 0], None, [0.55, 0.6, 0.5], [mr("capsule", "KingRobe")], layer="Preview"),
            obj("Head", [0, 0.55, 0], None, [0.42, 0.42, 0.42], [mr("sphere", "Skin")], layer="Preview"),
            obj("Eye L", [-0.08, 0.6, -0.19], None, [0.06, 0.08, 0.04], [mr("sphere", "GunDark")], layer="Preview"),
            obj("Eye R", [0.08, 0.6, -0.19], None, [0.06, 0.08, 0.04], [mr("sphere", "GunDark")], layer="Preview"),
            obj("Crown", [0, 0.82, 0], None, [0.32, 0.12, 0.32], [mr("cylinder", "Gold")], layer="Preview"),
            obj("Cape", [0, -0.05, 0.18], [8, 0, 0], [0.62, 0.7, 0.08], [mr("roundedBox", "BossRed")], layer="Preview"),
        ]),
    ])


def shop_3d_items():
    gun_centre = [0, 0.45, SHOP_DEPTH]
    return obj("Shop3DItems", [0, -300, 0], layer="Preview", id="shop3d", children=[
        obj("ShopPreviews", active=False, layer="Preview", children=[
            obj("GunPreviews", gun_centre, comps=[comp("GX_Shop3DModel", blueprint="ShopGunHolder")], layer="Preview"),
            rope_preview(),
        ]),
        obj("Spare", layer="Preview"),
        obj("GiftItems", [0, -0.1, SHOP_DEPTH], active=False, scale=0, layer="Preview", children=[
            gift_box(), confetti("OpenBurst", ("#ffd43b", "#ff5a5f"), [0, 0.3, 0])]),
        obj("Celebrations", [0, 0.2, SHOP_DEPTH], layer="Effects", children=[
            confetti("Confetti 0", ("#ffd43b", "#45d16b"), [0, 0, 0]),
            confetti("Confetti 1", ("#42e0e0", "#ff8a5b"), [0, 0, 0]),
            confetti("Confetti 2", ("#b36bff", "#ffffff"), [0, 0, 0])]),
        obj("Effects", layer="Effects", children=[
            obj("UpgradeBurst", [0, 0.4, SHOP_DEPTH], layer="Effects", comps=[
                comp("ParticleSystem", duration=1.0, loop=False, playOnAwake=False, bursts=[{"time": 0, "count": 40}],
                     startLifetime=0.9, startSpeed=3, startSpeedRandom=0.5, startSize=0.05, startColor="#ffd43b",
                     randomBetweenColors=True, startColor2="#45d16b", gravityModifier=-0.3, drag=1.0, shape="Sphere",
                     shapeRadius=0.3, endSize=0.05, endAlpha=0.2, spinSpeed=360, maxParticles=60, renderMode="Mesh")]),
            king()]),
        obj("MenuCamera", [0, 0, 0], [0, 0, 0], id="uiCamera", comps=[
            comp("Camera", fieldOfView=40, clearFlags="Depth", depth=2, nearClipPlane=0.3, farClipPlane=30,
                 cullingMask=["Preview", "Default", "Effects"])]),
    ])


# The level's super power, by kind: what the super power button arms when the bar is full. The
# count limit sets the bar's cost per shot (20 / countLimit).
POWERS = {
    "burst": comp("BurstSuperPower", icon="rays", useCountLimit=True, countLimit=5, delayBetweenShots=0.25,
                  burstCount=3),
    "multi": comp("MultiShotSuperPower", icon="star", useCountLimit=True, countLimit=5, useTimeLimit=True,
                  timeLimit=8, shotCount=3),
}


def level(index, waypoints, stages, scenery, enemies, title, setting, hide_later_stages=True, boss=False, power=None,
          extra=(), win_event=(), gift=False, lucky=False, path=None):
    """waypoints: [(x, z)]; stages: per waypoint, a list of enemy ids standing there. A boss
    level offers a gun when it is won (the new-gun preview and the win event's fade-down); a gift
    level opens the gift panel when it is won; a lucky level may pop up the random item panel on
    its start screen. power: a key of POWERS, the super power every gun of this level arms; none
    leaves the level without one. extra: further objects of the level (tutorial steps, cut scenes);
    win_event: calls made when the level is won (a boss or gift level's fade-down comes first).
    setting: a key of SETTINGS (levelgen/settings.py), the place the level is set in: its sky,
    light and fog, its sun, its ground and road, and the dressing it adds round the track (clear
    of the scenery the level places itself). path: where to write it instead of the build list's
    "Level N.json" (the dev scenes)."""
    look = SETTINGS[setting]
    wp_objs = [obj(f"Waypoint {i}", [x, RIG_HEIGHT, z], tag="Waypoint") for i, (x, z) in enumerate(waypoints)]
    start_x, start_z = waypoints[0]
    objects = [
        obj("Main Camera", [start_x, RIG_HEIGHT + CAMERA_FOLLOW[1], start_z + CAMERA_FOLLOW[2]], [12, 0, 0], None, [
            comp("Camera", fieldOfView=CAMERA_FOV, clearFlags="Skybox", farClipPlane=300,
                 cullingMask=["Default", "Ground", "Wall", "Props", "Enemy", "Effects", "Player", "Projectile", "UI",
                              "Ragdoll"]),
            comp("CameraBrain", blendTime=0.6),
            comp("AudioListener")], tag="MainCamera", id="mainCamera"),
        obj("Gameplay VCam", [start_x, 4, start_z - 4], comps=[
            # The loadout points it at the rig it takes; it looks ahead of the rig, down the track.
            # Framed like a phone shooter: high behind the gun and pitched down, so the gun sits
            # low and small, the lane ahead fills the middle of the screen and the horizon is low.
            # It keeps level when the rig pitches up at a character launched into the air.
            comp("VirtualCamera", priority=1, lookAtOffset=CAMERA_LOOK_AT,
                 followOffset=CAMERA_FOLLOW, binding="LockToTargetWithWorldUp", aimBinding="LockToTargetWithWorldUp",
                 positionDamping=0.12,
                 aimDamping=0.08, fieldOfView=CAMERA_FOV),
            comp("CameraNoise", amplitudeGain=0)], id="vcam"),
        obj("Sun", [0, 20, 0], [50, -30, 0], comps=[
            comp("Light", color=look.sun["color"], intensity=look.sun["intensity"], shadows="Soft", shadowStrength=0.6)]),
        obj("Level", comps=[
            comp("GX_LevelInfo", levelIndex=index, _enemyParent="#enemies", _wayPointParent="#waypoints",
                 mainCamera="#mainCamera", mainVirtualCamera="#vcam", disableEnemies=hide_later_stages,
                 isBossLevel=boss, showGiftPanel=boss or gift, showRandomPanel=lucky,
                 randomSuperPower=power is not None, uiCamera="#uiCamera", shop3DItems="#shop3d",
                 # A boss level's win fades down into the new-gun offer, a gift level's into the gift.
                 winEvent=([{"target": "#fade/FadeImage", "component": "FadeManager", "call": "FadeDown",
                             "arg": 1 if boss else 0}] if boss or gift else []) + list(win_event)),
            comp("GX_WaypointInfo", _wayPointParent="#waypoints", stages=[
                {"point": f"#waypoints/Waypoint {i}", "enemies": [f"#{e}" for e in stage]}
                for i, stage in enumerate(stages)]),
        ]),
        obj("Managers", children=[
            obj("GameManager", id="gameManager", comps=[
                comp("GameManager", _SuperPowerData="#powerData", _enemyData=["Basic", "Armed", "Balloon", "Boss"],
                     AllColor=ROPE_COLOURS)]),
            obj("SuperPowerData", comps=[comp("GX_SuperPowerData", superPowers=[
                {"type": "Default", "powerForce": 8, "sprite": "bolt"},
                {"type": "TripleShot", "powerForce": 12, "sprite": "star"}],
                currentSuperPower={"type": "Default", "powerForce": 8, "sprite": "bolt"})], id="powerData"),
            # The loadout builds a rig per gun and skin here, at the start of the track.
            obj("Loadout", comps=[comp("PlayerManager", gunMode="UseTransform",
                                       **({"superPowers": ["#superPower"]} if power else {})),
                                  comp("GX_GunData", bulletSpeed=3000, gunsHolderBlueprint="GunRig", guns=CATALOGUE)]),
            obj("SaveOrLoad", comps=[comp("SaveOrLoadManager")]),
            # Start-up: the analytics client and its question; the first level's copy survives.
            obj("AppConfig", id="appConfig", comps=[comp("QZ_AppConfigInit", trackingQuestion="#trackingQuestion")],
                children=[tracking_question()]),
        ] + ([obj("SuperPower", comps=[POWERS[power]], id="superPower")] if power else []) + [
            obj("Audio", comps=[comp("AudioSource", playOnAwake=False),
                                comp("AudioManager", sfxManager="Default",
                                     balloonClips=["balloon_pop_0", "balloon_pop_1", "balloon_pop_2"])]),
            obj("Vibration", comps=[comp("VibrationManager", haptic=["LightImpact", "MediumImpact", "HeavyImpact"])]),
            obj("Cameras", comps=[comp("GX_CameraManager")]),
            obj("ObjectPooler", comps=[comp("GX_ObjectPooler", objects=[
                {"type": t, "blueprint": b, "amount": n} for t, b, n in POOL])]),
        ]),
        obj("Waypoints", children=wp_objs, id="waypoints"),
        obj("Enemies", children=enemies, id="enemies"),
        instance("MenuCanvas", "MenuCanvas", id="menu"),
        instance("Fade", "Fade", id="fade"),
        look.ground(waypoints),
        # Far below the level: what the fall probe recognises, and the volume that removes what falls.
        obj("WorldGround", [0, -40, 40], comps=[comp("BoxCollider", size=[600, 1, 600])], layer="Ground"),
        obj("KillVolume", [0, -30, 40], comps=[comp("BoxCollider", size=[600, 6, 600]), comp("FallDetector")]),
        shop_3d_items(),
    ] + ([new_gun_preview(ROPE_CANNON_ID)] if boss else []) + list(extra) + road_segments(waypoints, material=look.road) + scenery
    objects += look.dress(waypoints, scenery)
    settings = {"lighting": dict(look.lighting)}
    write(path or f"{LEVELS}/Level {index}.json", {"settings": settings, "objects": objects},
          f"{title} Made by tools/make_levels.py.")
