"""Level 7."""
from levelgen.level import enemy, level
from levelgen.props import hostage, place
from levelgen.scenery import house, rock, tree

NUMBER = 7


def build():
    # The powder yard: crowds gathered round explosive barrels (one blast sets off the next), a tower
    # of blocks beside them, and a hostage tied up among the guards of the third stop.
    # The rig wins on reaching the second-to-last waypoint, so the last crowd's stop (6) needs two
    # waypoints after it.
    wps = [(0, 0), (0, 14), (0, 28), (5, 42), (5, 56), (0, 70), (0, 84), (0, 98), (0, 112)]
    enemies = [
        # Stop 1: a crowd round a barrel.
        enemy("e1", "EnemyGrunt", [-1.4, 0, 21]),
        enemy("e2", "EnemyBlue", [1.6, 0, 21.5]),
        enemy("e3", "EnemyGrunt", [0.2, 0, 23.2]),
        # Stop 2: another crowd round the next barrel in the chain.
        enemy("e4", "EnemyArmed", [-1.2, 0, 35]),
        enemy("e5", "EnemyGrunt", [1.5, 0, 35.4]),
        # Stop 4: guards round the hostage.
        enemy("e6", "EnemyGrunt", [2.8, 0, 62]),
        enemy("e7", "EnemyArmed", [4, 0, 65]),
        # Stop 6: the last crowd, with barrels of its own.
        enemy("e8", "EnemyGrunt", [0, 0, 91]),
        enemy("e9", "EnemyGrunt", [-2.2, 0, 89.5]),
        enemy("e10", "EnemyBlue", [2.3, 0, 89.8]),
        enemy("e11", "EnemyArmed", [-0.8, 0, 93]),
    ]
    stages = [[], ["e1", "e2", "e3"], ["e4", "e5"], [], ["e6", "e7"], [], ["e8", "e9", "e10", "e11"], [], []]
    props = [
        place("Barrel", "Barrel 1", [0.1, 0, 21.9]),
        place("Barrel", "Barrel 2", [0.2, 0, 36.6]),  # within reach of the first: the chain
        place("Tower", "Tower 1", [4.2, 0, 24]),
        place("Tower", "Tower 2", [-4.4, 0, 37]),
        place("PlainBarrel", "Barrel 3", [9.5, 0, 54]),
        hostage("h1", 4, [6.8, 0, 62.5]),
        place("Barrel", "Barrel 4", [-0.9, 0, 90.4]),
        place("Barrel", "Barrel 5", [1.3, 0, 91.6]),
        place("Tower", "Tower 3", [4.6, 0, 95]),
    ]
    scenery = [
        rock("Rock 1", -5, 8, 1.5), rock("Rock 2", 6, 15, 1.2, 30), rock("Rock 3", -7, 30, 1.6),
        rock("Rock 4", 11, 40, 1.3), rock("Rock 5", -2, 50, 1.4), rock("Rock 6", 12, 66, 1.2),
        rock("Rock 7", -7, 76, 1.5), rock("Rock 8", 7, 86, 1.3),
        tree("Tree 1", 8, 4, 1.0), tree("Tree 2", -9, 20, 1.2), tree("Tree 3", 11, 30, 1.1),
        tree("Tree 4", -8, 58, 1.0), tree("Tree 5", 9, 76, 1.2),
        house("Hut 1", -12, 44, 90, "Wall"), house("Hut 2", 13, 92, -90, "Wall"),
    ]
    level(NUMBER, wps, stages, props + scenery, enemies, "Level 7: the powder yard.", "fortress", boss=False)
