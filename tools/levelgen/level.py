"""The level builder: cameras, managers, the stage registry, the rig, ground and kill volume."""
from scenegen import comp, instance, mr, obj, write

from levelgen.effects import POOL
from levelgen.rig import RIG_HEIGHT
from levelgen.scenery import road_segments

LEVELS = "assets/levels"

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
