"""Level 3."""
from levelgen.level import enemy, level
from levelgen.scenery import house, rock, tree

NUMBER = 3


def build():
    # The fortress: groups at every stop, and armed guards among them.
    wps = [(0, 0), (0, 13), (6, 25), (6, 38), (0, 50), (0, 63), (-4, 76), (-4, 88)]
    enemies = [
        enemy("e1", "EnemyGrunt", [-1, 0, 19]),
        enemy("e2", "EnemyBlue", [1.5, 0, 20]),
        enemy("e3", "EnemyGrunt", [7.5, 0, 44.5]),
        enemy("e4", "EnemyArmed", [4, 0, 45]),
        enemy("e5", "EnemyBlue", [0, 0, 71]),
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
    level(NUMBER, wps, stages, scenery, enemies, "Level 3: the fortress.", "fortress", boss=False)
