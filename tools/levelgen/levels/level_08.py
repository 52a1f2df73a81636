"""Level 8."""
from levelgen.level import enemy, level
from levelgen.props import hostage
from levelgen.scenery import house, rock, tree

NUMBER = 8


def build():
    # The hostage yard: at each stop a captive is tied up beside its guards. The guards stand in
    # front of the track, the captive off to one side, so a careful player shoots past it; a
    # hasty one hits it and sees it flinch.
    wps = [(0, 0), (0, 14), (0, 28), (-4, 42), (-4, 56), (0, 70), (0, 84), (0, 98)]
    enemies = [
        # Stop 1: two guards, the captive to their right.
        enemy("e1", "EnemyGrunt", [-1.2, 0, 21]),
        enemy("e2", "EnemyBlue", [0.9, 0, 21.6]),
        # Stop 3: an armed guard and a grunt, the captive to their left.
        enemy("e3", "EnemyArmed", [-3.2, 0, 49]),
        enemy("e4", "EnemyGrunt", [-5.4, 0, 49.5]),
        # Stop 5: the last three, a captive on either side.
        enemy("e5", "EnemyGrunt", [-1.3, 0, 77]),
        enemy("e6", "EnemyArmed", [0.6, 0, 78.2]),
        enemy("e7", "EnemyBlue", [1.8, 0, 76.4]),
    ]
    stages = [[], ["e1", "e2"], [], ["e3", "e4"], [], ["e5", "e6", "e7"], [], []]
    props = [
        hostage("h1", 1, [5.2, 0, 22.5]),
        hostage("h2", 3, [-10.2, 0, 50.5]),
        hostage("h3", 5, [-6.2, 0, 78.5]),
        hostage("h4", 5, [6.4, 0, 78.8]),
    ]
    scenery = [
        rock("Rock 1", -6, 9, 1.4), rock("Rock 2", 7, 16, 1.2, 30), rock("Rock 3", 6, 36, 1.5),
        rock("Rock 4", -12, 62, 1.3), rock("Rock 5", 8, 88, 1.4),
        tree("Tree 1", 8, 5, 1.1), tree("Tree 2", -8, 27, 1.2), tree("Tree 3", 4, 52, 1.0),
        tree("Tree 4", -10, 84, 1.1), tree("Tree 5", 10, 70, 1.2),
        house("Shed 1", -11, 34, 90, "Wall"), house("Shed 2", 12, 60, -90, "Wall"),
        house("Shed 3", -2, 106, 180, "Wall"),
    ]
    level(NUMBER, wps, stages, props + scenery, enemies, "Level 8: the hostage yard.", "farm")
