"""Level 5."""
from levelgen.level import enemy, level
from levelgen.scenery import house, rock, tree
from levelgen.walls import door, wall

NUMBER = 5


def build():
    # The quarry: a wall to break before the first fight, gates between the yards, enemies
    # backed against walls, the multi-shot power when the bar is full, and the quarry's boss
    # waiting before the last wall with a guard.
    wps = [(0, 0), (0, 12), (4, 25), (4, 38), (0, 51), (0, 64), (0, 76)]
    enemies = [
        enemy("e1", "EnemyArmed", [0.5, 0, 20]),
        enemy("e2", "EnemyBalloon", [3, 1.2, 33]),
        enemy("e3", "EnemyBlue", [5.2, 0, 33.4]),
        enemy("e4", "EnemyArmed", [4, 0, 34.4]),
        enemy("e8", "EnemyBalloon", [2.2, 1.2, 42.5]),
        enemy("e9", "EnemyBalloon", [5.2, 1.2, 42]),
        enemy("e5", "EnemyGrunt", [-1.5, 0, 58.6]),
        enemy("e6", "EnemyBoss", [1, 0, 61.2]),
    ]
    stages = [[], ["e1"], ["e2", "e3", "e4"], ["e8", "e9"], ["e5", "e6"], [], []]
    scenery = [
        wall("Wall 1", 0, 6, 0, 2),
        wall("Wall 2", 4, 34.5, 2, 3),
        door("Gate", 2, 44.5, -17),
        wall("Wall 3", 0, 62.5, 4, 3),
        house("Shed 1", -7, 14, 90, "Roof"), house("Shed 2", 11, 26, -90, "HouseBlue"),
        house("Shed 3", -5, 40, 90, "HouseYellow"), house("Shed 4", 8, 54, -90, "HousePink"),
        tree("Tree 1", -5, 4, 1.0), tree("Tree 2", 8, 14, 1.1), tree("Tree 3", -3, 28, 1.2),
        tree("Tree 4", -6, 66, 1.0), rock("Rock 1", 9, 40, 1.4), rock("Rock 2", -4, 50, 1.2),
        rock("Rock 3", 5, 70, 1.3), house("Keep", 0, 84, 180, "Wall"),
    ]
    level(NUMBER, wps, stages, scenery, enemies, "Level 5: the quarry.", "desert", power="multi", boss=True)
