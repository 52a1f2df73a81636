"""Level 25."""
from levelgen.level import level
from levelgen.lane import Fights, through

NUMBER = 25


def build():
    # The caravan road: three long slants across the dunes, each ending in a sharp bend. Raiders
    # hold the road behind mud-brick walls, riders drift over the sand, powder barrels stand
    # among the tents, and the warlord waits at the oasis gate with his guard.
    wps = through([(-100, -60), (-60, 130), (-52, 146), (-38, 150), (-28, 140), (0, -50), (6, -62), (20, -66),
                    (32, -58), (60, 100), (62, 116), (62, 130)])
    f = Fights(wps)
    # The first slant.
    # Stop 2: a wall across the road, two raiders before it.
    f.wall("Mud Wall 1", 2, 10.5, 3)
    f.group(2, [("EnemyGrunt", -1.2, 8), ("EnemyBlue", 1.3, 8.3), ("EnemyArmed", 3.2, 7)])
    # Stop 5: riders over the dunes.
    f.group(5, [("EnemyBalloon", -3, 8), ("EnemyBalloon", 2.8, 9), ("EnemyBalloon", 0, 11), ("EnemyArmed", 0.5, 7.5)])
    # Stop 8: a camp: raiders round a barrel, a tower of crates beside it.
    f.group(8, [("EnemyGrunt", -2.2, 7), ("EnemyGrunt", -0.6, 8.4), ("EnemyBlue", 1.2, 7.6), ("EnemyArmed", 2.6, 9),
                ("EnemyArmed", 0.4, 10.6)])
    f.prop("Barrel", "Barrel 1", 8, -1.4, 8.0)
    f.prop("Tower", "Crates 1", 8, 4.6, 8.5)
    # Stop 11: a gate, then an armed squad spread across the road.
    f.door("Gate 1", 11, 3)
    f.group(11, [("EnemyArmed", -3, 9), ("EnemyArmed", 0, 10), ("EnemyArmed", 3, 9.4), ("EnemyGrunt", -1.5, 12)])
    # The second slant, back across the dunes.
    # Stop 18: just past the bend, a crowd strung out along the road.
    f.group(18, [("EnemyGrunt", -1.8, 7), ("EnemyBlue", 1.6, 8), ("EnemyGrunt", 0, 11), ("EnemyArmed", -2.4, 13),
                 ("EnemyArmed", 2.2, 14)])
    # Stop 21: a wall with raiders against it and riders over it.
    f.wall("Mud Wall 2", 21, 10.5, 4)
    f.group(21, [("EnemyArmed", -1.2, 8.6), ("EnemyGrunt", 1.3, 8.8), ("EnemyBalloon", -3.2, 9), ("EnemyBalloon", 3.2, 9.4)])
    # Stop 24: tents and powder: two barrels, each reaching only part of the crowd.
    f.group(24, [("EnemyGrunt", -3.4, 7), ("EnemyBlue", -2, 8.5), ("EnemyGrunt", 2.2, 7.4), ("EnemyBlue", 3.6, 8.8),
                 ("EnemyArmed", 0, 12)])
    f.prop("Barrel", "Barrel 2", 24, -2.8, 7.9)
    f.prop("Barrel", "Barrel 3", 24, 3.0, 8.2)
    # Stop 28: the raiders' rearguard.
    f.group(28, [("EnemyArmed", -0.8, 8), ("EnemyArmed", 0.8, 8.3), ("EnemyBalloon", 3.4, 10), ("EnemyGrunt", -3, 9.5)])
    # The last slant, to the oasis.
    # Stop 36: riders and an armed pair under them.
    f.group(36, [("EnemyBalloon", -3.5, 8), ("EnemyBalloon", 3.5, 8.6), ("EnemyArmed", -1, 9), ("EnemyArmed", 1.2, 9.2)])
    # Stop 40: a wall, a tower and a barrel before the oasis.
    f.wall("Mud Wall 3", 40, 11, 5)
    f.group(40, [("EnemyGrunt", -1.5, 8.5), ("EnemyBlue", 1.5, 8.7), ("EnemyArmed", 0, 9.6), ("EnemyGrunt", -3.6, 7.4)])
    f.prop("Barrel", "Barrel 4", 40, 3.2, 8.8)
    f.prop("Tower", "Crates 2", 40, -5.2, 9.4)
    # Stop 44: the warlord at the oasis gate, his guard round him.
    f.group(44, [("EnemyBoss", 0, 10), ("EnemyArmed", -2.4, 8), ("EnemyArmed", 2.4, 8.2), ("EnemyGrunt", -1, 7),
                 ("EnemyBlue", 1.2, 7.2)])
    level(NUMBER, wps, f.stages, f.props, f.enemies, "Level 25: the oasis gate.", "desert", boss=True,
          power="multi")
