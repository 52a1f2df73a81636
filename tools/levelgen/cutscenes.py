"""The two cut scenes and their characters. The characters of a scene are puppets built from
primitives: a figure whose limbs keyframed clips move (triggers Terrified, Attack, GOGO, Run,
Laugh, Victory, Idle), with an audio source for its voice. The ragdolls that play the level are
the ordinary enemies."""
from scenegen import comp, mr, obj

# ---------------------------------------------------------------------------------------------
# Puppets.


def _keys(path, prop, pairs):
    return {"path": path, "property": prop, "keys": [{"time": t, "value": v} for t, v in pairs]}


def _arms(l, r, times):
    """Arm rotations (Euler degrees) at `times` for the left and right arm."""
    return [_keys("ArmL", "Rotation", list(zip(times, l))), _keys("ArmR", "Rotation", list(zip(times, r)))]


def _clips():
    t3 = [0, 0.15, 0.3]
    up_l, up_r = [0, 0, -150], [0, 0, 150]
    return [
        {"name": "Idle", "length": 1.6, "curves": [
            _keys("Body", "Position", [(0, [0, 1.05, 0]), (0.8, [0, 1.08, 0]), (1.6, [0, 1.05, 0])]),
            *_arms([[0, 0, -8]] * 2, [[0, 0, 8]] * 2, [0, 1.6])]},
        {"name": "Terrified", "length": 0.3, "curves": [
            *_arms([up_l, [10, 0, -140], up_l], [up_r, [10, 0, 140], up_r], t3),
            _keys("Head", "Position", [(0, [0, 1.62, 0]), (0.15, [0.03, 1.6, 0]), (0.3, [0, 1.62, 0])])]},
        {"name": "Attack", "length": 0.8, "curves": [
            *_arms([[0, 0, -10], [0, 0, -10]], [[-20, 0, 20], [-95, 0, 10]], [0, 0.8])]},
        {"name": "GOGO", "length": 0.4, "curves": [
            *_arms([[0, 0, -160], [0, 0, -110], [0, 0, -160]], [[0, 0, 160], [0, 0, 110], [0, 0, 160]], [0, 0.2, 0.4])]},
        {"name": "Run", "length": 0.5, "curves": [
            _keys("LegL", "Rotation", [(0, [40, 0, 0]), (0.25, [-40, 0, 0]), (0.5, [40, 0, 0])]),
            _keys("LegR", "Rotation", [(0, [-40, 0, 0]), (0.25, [40, 0, 0]), (0.5, [-40, 0, 0])]),
            *_arms([[-50, 0, -10], [50, 0, -10], [-50, 0, -10]], [[50, 0, 10], [-50, 0, 10], [50, 0, 10]], [0, 0.25, 0.5]),
            # Root motion: the figure runs forward 2.5 units per cycle.
            _keys("", "Position", [(0, [0, 0, 0]), (0.5, [0, 0, 2.5])])]},
        {"name": "Laugh", "length": 0.5, "curves": [
            _keys("Body", "Rotation", [(0, [0, 0, 0]), (0.25, [-14, 0, 0]), (0.5, [0, 0, 0])]),
            _keys("Head", "Position", [(0, [0, 1.62, 0]), (0.25, [0, 1.66, -0.08]), (0.5, [0, 1.62, 0])]),
            *_arms([[0, 0, -40], [0, 0, -60], [0, 0, -40]], [[0, 0, 40], [0, 0, 60], [0, 0, 40]], [0, 0.25, 0.5])]},
        {"name": "Victory", "length": 0.6, "curves": [
            _keys("", "Position", [(0, [0, 0, 0]), (0.3, [0, 0.45, 0]), (0.6, [0, 0, 0])]),
            *_arms([up_l, [0, 0, -120], up_l], [up_r, [0, 0, 120], up_r], [0, 0.3, 0.6])]},
    ]


def _states():
    states = [{"name": "Idle", "clip": "Idle", "loop": True, "trigger": "Idle"}]
    for name in ["Terrified", "Attack", "GOGO", "Run", "Laugh", "Victory"]:
        states.append({"name": name, "clip": name, "loop": True, "trigger": name, "fade": 0.12})
    return states


def puppet(name, pos, colour, yaw=0, active=True, scale=1.0, crown=False, pid=None):
    """A puppet: child 0 is its dust (shown when it runs off), child 1 the animated figure."""
    limb = lambda n, p, c, s: obj(n, p, children=[obj("Mesh", [0, -s[1], 0], None, s, [mr("capsule", c)])])
    figure = obj("Figure", comps=[comp("Animator", defaultState="Idle", clips=_clips(), states=_states())], children=[
        obj("Body", [0, 1.05, 0], children=[obj("Mesh", None, None, [0.46, 0.34, 0.3], [mr("capsule", colour)])]),
        obj("Head", [0, 1.62, 0], None, [0.42, 0.42, 0.42], [mr("sphere", "Skin")],
            children=[obj("Crown", [0, 0.55, 0], None, [0.62, 0.3, 0.62], [mr("cylinder", "Crown")])] if crown else None),
        limb("ArmL", [-0.3, 1.32, 0], colour, [0.12, 0.27, 0.12]),
        limb("ArmR", [0.3, 1.32, 0], colour, [0.12, 0.27, 0.12]),
        limb("LegL", [-0.12, 0.68, 0], "GunDark", [0.15, 0.32, 0.15]),
        limb("LegR", [0.12, 0.68, 0], "GunDark", [0.15, 0.32, 0.15]),
    ])
    dust = obj("Dust", [0, 0.1, 0], active=False, layer="Effects", comps=[comp(
        "ParticleSystem", loop=True, playOnAwake=True, emissionRate=25, startLifetime=0.5, startSpeed=0.8,
        startSize=0.3, endSize=0.05, endAlpha=0, startColor="#d9c9a8", shape="Sphere", shapeRadius=0.2,
        maxParticles=32)])
    o = obj(name, pos, [0, yaw, 0], scale, [comp("AudioSource", playOnAwake=False, volume=0.9)],
            [dust, figure], active=active)
    if pid:
        o["id"] = pid
    return o


def cage(name, pos, cid, active=False):
    """A cage of bars; child 2 is the dust it raises when it lands."""
    bars = [obj(f"Bar {i}", [0.8 * x, 1.1, 0.8 * z], None, [0.06, 1.1, 0.06], [mr("cylinder", "Metal")])
            for i, (x, z) in enumerate([(1, 0), (0.7, 0.7), (0, 1), (-0.7, 0.7), (-1, 0), (-0.7, -0.7), (0, -1),
                                        (0.7, -0.7)])]
    return obj(name, pos, active=active, id=cid, children=[
        obj("Bars", children=bars),
        obj("Roof", [0, 2.25, 0], None, [1.8, 0.1, 1.8], [mr("cylinder", "Metal")]),
        obj("Landed", [0, 0.1, 0], active=False, layer="Effects", comps=[comp(
            "ParticleSystem", loop=False, playOnAwake=True, duration=0.4, emissionRate=140, startLifetime=0.7,
            startSpeed=2.5, startSize=0.35, endSize=0.1, endAlpha=0, startColor="#cdbb98", shape="Sphere",
            shapeRadius=0.8, maxParticles=64)]),
    ])


# ---------------------------------------------------------------------------------------------
# The scenes.


def first_cut_scene(at):
    """The cage drops on the captive, the boss arrives and orders his men off. at = (x, z) of
    the captive; the camera looks at her from the rig's side."""
    x, z = at
    men = [puppet(f"Man {i}", [x + dx, 0, z + dz], c, 90) for i, (dx, dz, c) in
           enumerate([(1.6, 0.8, "EnemyRed"), (2.4, 2.0, "EnemyBlue"), (-1.6, 1.6, "EnemyRed")])]
    return obj("FirstCutScene", comps=[comp(
        "FirstCutSceneManager", Prances="#prances", cage="#firstCage", boss="#firstBoss", CutSceneView="#firstView",
        # Follow offsets in the view's frame: close on the captive, the boss's entrance, then wide.
        fromCutScene=[[2.2, 1.3, -4.2], [1.2, 2.0, -5.2]],
        toCutScene=[[1.2, 1.6, -3.8], [2.0, 1.8, -4.6], [2.4, 3.4, -8.0]],
        CutSceneSpeed=2.5, finalSpeed=2.0, Enemys="#firstMen")], children=[
        obj("View", [x, 1.1, z], id="firstView"),
        puppet("Prances", [x, 0, z], "HousePink", 180, pid="prances"),
        cage("Cage", [x, 0, z], "firstCage"),
        puppet("Boss", [x - 2.2, 0, z + 1.2], "BossRed", 150, active=False, scale=1.25, crown=True, pid="firstBoss"),
        obj("Men", id="firstMen", children=men),
    ])


def second_cut_scene(captive_at, men, ragdolls):
    """The boss laughs by the caged captive and his men cheer in turn; then the ragdolls take
    their places. men: [(name, (x, z), colour)] standing where the ragdolls `ragdolls` (enemy
    ids) start; the victory dance plays when the level is won (the level's win event)."""
    x, z = captive_at
    figures = [puppet(n, [mx, 0, mz], c, 180) for n, (mx, mz), c in men]
    sources = ["#secondBoss", "#secondPrance"] + [f"#secondMen/{n}" for n, _, _ in men]
    return obj("SecondCutScene", id="secondScene", comps=[comp(
        "SecondSceneManager", pranceAnim="#secondPrance/Figure", bossAnim="#secondBoss/Figure",
        CutSceneView="#secondView", PranceCutScene="#secondPranceView",
        fromCutScene=[[1.0, 2.4, -8.5], [0.8, 1.3, -4.0]], toCutScene=[[-1.2, 2.8, -9.0], [-0.8, 1.6, -3.6]],
        cutSceneSpeed1=3.0, cutSceneSpeed2=2.0, FirstViewDelay=1.2, VictoryDelay=3.0,
        audios=["boss_laugh"], _audioSources=sources, effect="#secondEffect", CongratsPrt="#congrats",
        Characters="#secondMen", RGDL_Characters=[f"#{e}" for e in ragdolls], cage="#secondCage")], children=[
        # The opening looks at the middle of the captive and the men.
        obj("View", [(x + sum(m[0] for _, m, _ in men)) / (1 + len(men)), 1.2,
                     (z + sum(m[1] for _, m, _ in men)) / (1 + len(men))], id="secondView"),
        obj("PranceView", [x, 1.0, z], id="secondPranceView"),
        puppet("Prance", [x, 0, z], "HousePink", 180, pid="secondPrance"),
        cage("Cage", [x, 0, z], "secondCage", active=True),
        puppet("Boss", [x - 1.4, 0, z + 1.6], "BossRed", 170, scale=1.25, crown=True, pid="secondBoss"),
        obj("Men", id="secondMen", children=figures),
        obj("Effect", [x, 0.2, z], active=False, layer="Effects", id="secondEffect", comps=[comp(
            "ParticleSystem", loop=True, playOnAwake=True, emissionRate=30, startLifetime=1.0, startSpeed=1.5,
            startSize=0.18, endSize=0.05, endAlpha=0, startColor="#ffd43b", shape="Sphere", shapeRadius=0.6,
            maxParticles=64)]),
        obj("Congrats", [x, 2.5, z], id="congrats", children=[
            obj(f"Burst {i}", [dx, 0, 0], active=False, layer="Effects", comps=[comp(
                "ParticleSystem", loop=False, playOnAwake=True, duration=0.5, emissionRate=120, startLifetime=1.2,
                startSpeed=3.5, startSize=0.16, endSize=0.05, endAlpha=0, startColor=c, shape="Sphere",
                shapeRadius=0.3, maxParticles=80)]) for i, (dx, c) in enumerate([(-1.2, "#ff5a5f"), (1.2, "#42e0e0")])]),
    ])
