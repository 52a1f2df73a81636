"""Level 1."""
from levelgen.level import enemy, level
from levelgen.scenery import house, rock, tree
from levelgen.cutscenes import first_cut_scene
from levelgen.tutorial import step, tutorial_manager

NUMBER = 1


def build():
    # A gentle S-bend through a village: one enemy, then a pair, then one more. The first
    # stands well up the road, so a newcomer has some eight seconds before it arrives.
    wps = [(0, 0), (0, 14), (6, 26), (6, 40), (-2, 52), (-2, 66), (-2, 78)]
    enemies = [
        enemy("e1", "EnemyGrunt", [0.5, 0, 30]),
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
    # The tutorial: the first shot on the way to the first enemy, then a head shot before the pair.
    tutorial = [tutorial_manager()]
    tutorial += step(0, (0, 8), "HOLD TO SHOOT!", enemies=["e1"], hand_pos=(0, -200))
    tutorial += step(1, (6, 33), "AIM FOR THE HEAD!", enemies=["e2", "e3"], hand_pos=(0, -200))
    # Before the menu: the captive is caged by the roadside and the boss sends his men.
    scene = first_cut_scene((-2.6, 13))
    level(NUMBER, wps, stages, scenery, enemies, "Level 1: the village road.", "village", extra=tutorial + [scene])
