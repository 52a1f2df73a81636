"""Level 6."""
from levelgen.lane import gift_balloons
from levelgen.level import enemy, level
from levelgen.props import CHANDELIER_HEIGHT as HANG, flying_man, place
from levelgen.scenery import house, rock, tree

NUMBER = 6


def balloon_row(prefix, x0, z0, dx, dz, heights, colours):
    """Gift balloons in a row beside the track, from (x0, z0) on by (dx, dz) each."""
    return gift_balloons(prefix, [[x0 + dx * k, h, z0 + dz * k] for k, h in enumerate(heights)], colours)


def build():
    # The fair: gift balloons all along the way, chandeliers hung over the crowds, and flying men
    # who drift up as the rig comes and drop once it has passed.
    wps = [(0, 0), (0, 14), (4, 28), (4, 42), (-2, 56), (-2, 70), (3, 84), (3, 96)]
    enemies = [
        enemy("e1", "EnemyGrunt", [0.6, 0, 21]),
        enemy("e2", "EnemyBlue", [-0.6, 0, 21.4]),
        enemy("e3", "EnemyBalloon", [5.5, 1.2, 48]),
        enemy("e4", "EnemyGrunt", [2.5, 0, 49]),
        enemy("e5", "EnemyArmed", [3.6, 0, 50]),
        enemy("e6", "EnemyGrunt", [-2.6, 0, 77]),
        enemy("e7", "EnemyBlue", [-1.4, 0, 77.3]),
        enemy("e8", "EnemyArmed", [0.5, 0, 79]),
        enemy("e9", "EnemyBalloon", [-4.5, 1.2, 76]),
    ]
    stages = [[], ["e1", "e2"], [], ["e3", "e4", "e5"], [], ["e6", "e7", "e8", "e9"], [], []]
    props = [
        # Hung over the first pair and over the last crowd: a shot drops them on whoever stands below.
        place("Chandelier", "Chandelier 1", [0, HANG, 21.2]),
        place("Chandelier", "Chandelier 2", [-2, HANG, 77.1]),
        place("Chandelier", "Chandelier 3", [3.0, HANG, 49.5]),
        flying_man("fm1", 3, [8.5, 1.5, 45]),
        flying_man("fm2", 5, [-6.5, 1.5, 73], ("BalloonCyan", "Balloon")),
        flying_man("fm3", 6, [7.5, 1.5, 90], ("BalloonYellow", "Balloon", "BalloonCyan", "BalloonYellow")),
    ]
    # The stalls: a gift box, tables, signs over the road and a shooting-gallery figure.
    props += [
        place("GiftBox", "Gift Box", [-2.4, 0, 30]),
        place("Table", "Table 1", [7.2, 0, 36]),
        place("Table", "Table 2", [-5.0, 0, 64]),
        place("Sign", "Sign 1", [4, 4.4, 35], [0, 0, 0]),
        place("Sign", "Sign 2", [-2, 4.4, 63], [0, 0, 0]),
        place("TargetFigure", "Target Figure", [-5.5, 0, 44]),
    ]
    props += balloon_row("Balloon A", -3.2, 6, 0, 2.2, [2.6, 3.1, 2.8, 3.3], ["Balloon", "BalloonYellow", "BalloonCyan"])
    props += balloon_row("Balloon B", 7.4, 31, 0, 2.4, [2.8, 3.4, 3.0], ["BalloonCyan", "Balloon"])
    props += balloon_row("Balloon C", -5.6, 58, 0, 2.3, [3.0, 2.6, 3.3, 2.9], ["BalloonYellow", "BalloonCyan"])
    scenery = [
        tree("Tree 1", 6, 6, 1.1), tree("Tree 2", -7, 16, 1.0, 30), tree("Tree 3", 10, 24, 1.2),
        tree("Tree 4", -4, 34, 1.0), tree("Tree 5", 12, 52, 1.1), tree("Tree 6", -9, 62, 1.2),
        tree("Tree 7", 6, 68, 1.0), tree("Tree 8", -8, 88, 1.1),
        rock("Rock 1", 4, 12, 1.1), rock("Rock 2", -6, 46, 1.2), rock("Rock 3", 8, 78, 1.0),
        house("Tent 1", 11, 38, -90, "HousePink"), house("Tent 2", -11, 70, 90, "HouseYellow"),
        house("Tent 3", 10, 100, 180, "HouseBlue"),
    ]
    level(NUMBER, wps, stages, props + scenery, enemies, "Level 6: the fair.", "farm")
