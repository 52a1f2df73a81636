"""Level 4."""
from levelgen.level import enemy, level
from levelgen.scenery import house, rock, tree
from levelgen.walls import door, wall

NUMBER = 4


def build():
    # The walled town: enemies waiting in front of walls that hold the rig until they fall, a
    # gate the rig opens on its way, and the burst power when the bar is full.
    wps = [(0, 0), (0, 12), (0, 26), (0, 40), (0, 54), (0, 66), (0, 78)]
    enemies = [
        enemy("e1", "EnemyArmed", [-1, 0, 20.6]),
        enemy("e2", "EnemyArmed", [1.2, 0, 20.6]),
        enemy("e3", "EnemyArmed", [-1.3, 0, 47.4]),
        enemy("e4", "EnemyArmed", [1.3, 0, 47.4]),
        enemy("e8", "EnemyBalloon", [-2.2, 1.2, 46.5]),
        enemy("e9", "EnemyBalloon", [2.2, 1.2, 46.5]),
        enemy("e5", "EnemyGrunt", [-2, 0, 61]),
        enemy("e6", "EnemyBlue", [0, 0, 62]),
        enemy("e7", "EnemyArmed", [2, 0, 61]),
    ]
    stages = [[], ["e1", "e2"], [], ["e3", "e4", "e8", "e9"], ["e5", "e6", "e7"], [], []]
    scenery = [
        wall("Wall 1", 0, 21.5, 1, 4),
        door("Gate", 0, 33),
        wall("Wall 2", 0, 48.3, 3, 3),
        house("House 1", -7, 8, 90, "HouseYellow"), house("House 2", 7, 16, -90, "HousePink"),
        house("House 3", -7, 30, 90, "HouseBlue"), house("House 4", 7, 44, -90, "HouseYellow"),
        house("House 5", -8, 58, 90, "HousePink"), house("Keep", 0, 86, 180, "Wall"),
        tree("Tree 1", 5, 4, 1.0), tree("Tree 2", -5, 20, 1.1), tree("Tree 3", 6, 36, 1.2),
        tree("Tree 4", 7, 64, 1.0), rock("Rock 1", -4, 40, 1.1), rock("Rock 2", 4, 72, 1.2),
    ]
    level(NUMBER, wps, stages, scenery, enemies, "Level 4: the walled town.", "village", power="burst")
