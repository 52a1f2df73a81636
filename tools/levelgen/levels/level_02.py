"""Level 2."""
from levelgen.level import enemy, level
from levelgen.scenery import house, rock, tree
from levelgen.cutscenes import second_cut_scene
from levelgen.tutorial import fill_power_bar, hud_hint, step, tutorial_manager

NUMBER = 2


def build():
    # Out to the farm: an armed enemy, a group, and one hanging from balloons.
    wps = [(0, 0), (0, 12), (-5, 24), (-5, 36), (2, 48), (2, 60), (-3, 72), (-3, 84)]
    enemies = [
        # Shown when the opening scene ends: its puppet cheers in its place until then.
        dict(enemy("e1", "EnemyGrunt", [1, 0, 19]), active=False),
        enemy("e2", "EnemyArmed", [-5.5, 0, 31]),
        enemy("e3", "EnemyGrunt", [0, 0, 55]),
        enemy("e4", "EnemyArmed", [3, 0, 56]),
        enemy("e5", "EnemyBlue", [4.5, 0, 54]),
        enemy("e6", "EnemyBalloon", [-2, 2.4, 68]),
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
    # The tutorial's last step: the bar fills and the super power button is pressed before the group.
    tutorial = [tutorial_manager()]
    tutorial += step(2, (-1.5, 42), "TAP THE SUPER POWER!", enemies=["e3", "e4", "e5"], hand_anchor=[1, 0],
                     hand_pos=(-130, 200), tap=True, start=[fill_power_bar(), hud_hint(True)], stop=[hud_hint(False)])
    # Before the menu the boss gloats by the caged captive and his man cheers; winning the level
    # frees her for a victory dance.
    scene = second_cut_scene((3.8, 15.5), [("Grunt", (1, 19), "EnemyRed")], ["e1"])
    level(NUMBER, wps, stages, scenery, enemies, "Level 2: the farm.", "farm", extra=tutorial + [scene],
          win_event=[{"target": "#secondScene", "component": "SecondSceneManager", "call": "VictoryDance"}],
          gift=True, lucky=True)
