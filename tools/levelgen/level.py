"""The level builder: cameras, the stage registry, managers, the loadout and its catalogue, the
menu canvas and the fade, the new-gun preview of boss levels, ground and kill volume."""
from scenegen import comp, instance, mr, obj, write

from levelgen.effects import POOL
from levelgen.guns import CATALOGUE, ROPE_CANNON_ID
from levelgen.menus import tracking_question
from levelgen.rig import RIG_HEIGHT
from levelgen.scenery import road_segments

LEVELS = "assets/levels"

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


# The level's super power, by kind: what the super power button arms when the bar is full. The
# count limit sets the bar's cost per shot (20 / countLimit).
POWERS = {
    "burst": comp("BurstSuperPower", icon="rays", useCountLimit=True, countLimit=5, delayBetweenShots=0.25,
                  burstCount=3),
    "multi": comp("MultiShotSuperPower", icon="star", useCountLimit=True, countLimit=5, useTimeLimit=True,
                  timeLimit=8, shotCount=3),
}


def level(index, waypoints, stages, scenery, enemies, title, hide_later_stages=True, boss=False, power=None,
          extra=(), win_event=()):
    """waypoints: [(x, z)]; stages: per waypoint, a list of enemy ids standing there. A boss
    level offers a gun when it is won (the new-gun preview and the win event's fade-down).
    power: a key of POWERS, the super power every gun of this level arms; none leaves the level
    without one. extra: further objects of the level (tutorial steps, cut scenes); win_event:
    calls made when the level is won (a boss level's fade-down comes first)."""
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
            # The loadout points it at the rig it takes; it looks ahead of the rig, down the track.
            comp("VirtualCamera", priority=1, lookAtOffset=[0, 1.2 - RIG_HEIGHT, 14],
                 followOffset=[0, 1.55, -3.3], binding="LockToTargetWithWorldUp", positionDamping=0.12,
                 aimDamping=0.08, fieldOfView=62),
            comp("CameraNoise", amplitudeGain=0)], id="vcam"),
        obj("Sun", [0, 20, 0], [50, -30, 0], comps=[
            comp("Light", color="#fff3df", intensity=1.05, shadows="Soft", shadowStrength=0.6)]),
        obj("Level", comps=[
            comp("GX_LevelInfo", levelIndex=index, _enemyParent="#enemies", _wayPointParent="#waypoints",
                 mainCamera="#mainCamera", mainVirtualCamera="#vcam", disableEnemies=hide_later_stages,
                 isBossLevel=boss, showGiftPanel=boss, showRandomPanel=False, randomSuperPower=power is not None,
                 # A boss level's win fades down into the new-gun offer.
                 winEvent=([{"target": "#fade/FadeImage", "component": "FadeManager", "call": "FadeDown", "arg": 1}]
                          if boss else []) + list(win_event)),
            comp("GX_WaypointInfo", _wayPointParent="#waypoints", stages=[
                {"point": f"#waypoints/Waypoint {i}", "enemies": [f"#{e}" for e in stage]}
                for i, stage in enumerate(stages)]),
        ]),
        obj("Managers", children=[
            obj("GameManager", id="gameManager", comps=[
                comp("GameManager", _SuperPowerData="#powerData", _enemyData=["Basic", "Armed", "Balloon", "Boss"],
                     AllColor=["#ffcc33", "#ff5a5f", "#4d9dff", "#7cf07c", "#b36bff", "#ff9f1c", "#42e0e0", "#ffffff"])]),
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
        obj("Ground", [0, -0.05, 40], None, [24, 0.1, 24], [
            mr("plane", "Ground", castShadows=False), comp("BoxCollider", size=[10, 1, 10], center=[0, -0.5, 0]),
            comp("GX_Ground")], layer="Ground"),
        # Far below the level: what the fall probe recognises, and the volume that removes what falls.
        obj("WorldGround", [0, -40, 40], comps=[comp("BoxCollider", size=[600, 1, 600])], layer="Ground"),
        obj("KillVolume", [0, -30, 40], comps=[comp("BoxCollider", size=[600, 6, 600]), comp("FallDetector")]),
    ] + ([new_gun_preview(ROPE_CANNON_ID)] if boss else []) + list(extra) + road_segments(waypoints) + scenery
    settings = {"lighting": {"ambientSky": "#cfe6ff", "ambientGround": "#a89a8a", "skyTop": "#4aa8f0",
                             "skyHorizon": "#d8f1ff", "fogColor": "#d8f1ff", "fogStart": 35, "fogEnd": 110,
                             "shadowDistance": 45}}
    write(f"{LEVELS}/Level {index}.json", {"settings": settings, "objects": objects},
          f"{title} Made by tools/make_levels.py.")
