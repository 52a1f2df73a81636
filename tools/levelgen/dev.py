"""Development scenes under assets/levels/dev."""
from scenegen import comp, instance, mr, obj, write

from levelgen.effects import POOL
from levelgen.enemies import ENEMY_KINDS
from levelgen.level import LEVELS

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


def setting_previews():
    """A short level in each setting under assets/levels/dev (setting-NAME.json), for looking at
    the settings no level of the build list uses yet: `--scene levels/dev/setting-NAME.json --bot`."""
    from levelgen.level import enemy, level
    from levelgen.settings import SETTINGS
    wps = [(0, 0), (0, 14), (5, 28), (5, 42), (-3, 56), (-3, 70), (-3, 84)]
    for name in SETTINGS:
        enemies = [enemy("e1", "EnemyGrunt", [0.5, 0, 24]), enemy("e2", "EnemyBlue", [3.5, 0, 49]),
                   enemy("e3", "EnemyGrunt", [6.5, 0, 50]), enemy("e4", "EnemyArmed", [-3, 0, 64])]
        stages = [[], ["e1"], [], ["e2", "e3"], ["e4"], [], []]
        level(1, wps, stages, [], enemies, f"The {name} setting on its own.", name,
              path=f"{LEVELS}/dev/setting-{name}.json")
