"""Level 24."""
from levelgen.level import level
from levelgen.lane import Fights, through
from levelgen.props import CHANDELIER_HEIGHT as HANG

NUMBER = 24


def build():
    # The cargo quay: up the long quay past stacked crates and powder barrels, round the harbour
    # basin and down the middle pier, where balloon riders drift in over the water, then round
    # again and up the far pier to the dockers holding its end behind a sea wall.
    wps = through([(0, -60), (0, 140), (8, 152), (22, 156), (34, 150), (40, 138), (40, -40), (48, -52),
                    (62, -56), (74, -50), (80, -38), (80, 120), (80, 136)])
    f = Fights(wps)
    # The quay.
    # Stop 2: a gang, one armed.
    f.group(2, [("EnemyGrunt", -1.6, 7), ("EnemyBlue", 1.4, 7.4), ("EnemyArmed", 0, 9.2), ("EnemyGrunt", 2.8, 9.8)])
    # Stop 5: riders over the harbour, dockers under them round a barrel.
    f.group(5, [("EnemyBalloon", -3, 8), ("EnemyBalloon", 3.2, 9), ("EnemyGrunt", -1, 7.5), ("EnemyBlue", 1.2, 7.8)])
    f.prop("Barrel", "Barrel 1", 5, 0.2, 8.6)
    # Stop 8: behind a crate wall, an armed pair and a grunt.
    f.wall("Crate Wall 1", 8, 4.5, 4)
    f.group(8, [("EnemyArmed", -1.5, 8), ("EnemyArmed", 1.5, 8.4), ("EnemyGrunt", 0, 10), ("EnemyBlue", -3, 9.5)])
    # Stop 11: the crate stacks: a crowd between two towers, a barrel that reaches only some.
    f.group(11, [("EnemyGrunt", -2.4, 7), ("EnemyBlue", -1, 8), ("EnemyGrunt", 1, 7.4), ("EnemyGrunt", 2.5, 8.2),
                 ("EnemyArmed", 0, 10.5), ("EnemyArmed", 3.5, 11)])
    f.prop("Tower", "Crates 1", 11, -4.6, 9)
    f.prop("Tower", "Crates 2", 11, 4.6, 9.5)
    f.prop("Barrel", "Barrel 2", 11, -2.0, 8.8)
    # The middle pier, heading back.
    # Stop 18: just round the basin, under a crane hook.
    f.group(18, [("EnemyGrunt", -0.8, 7.5), ("EnemyBlue", 0.8, 7.8), ("EnemyBalloon", 3.5, 9), ("EnemyArmed", -2.5, 9.5)])
    f.prop("Chandelier", "Crane Hook 1", 18, 0, 7.6, HANG)
    f.balloons("Balloons A", 18, -4.5, 2, 2.2, [2.6, 3.1, 2.8], ["BalloonCyan", "Balloon"])
    # Stop 21: riders low over the water and an armed docker.
    f.group(21, [("EnemyBalloon", -3.5, 8), ("EnemyBalloon", 0, 10), ("EnemyBalloon", 3.5, 8.5),
                 ("EnemyArmed", 0.5, 7.5)])
    f.balloons("Balloons B", 21, 5, 3, 2.4, [2.8, 3.3, 3.0], ["BalloonYellow", "BalloonCyan"])
    # Stop 24: a gate across the pier, then dockers round two barrels.
    f.door("Pier Gate", 24, 3)
    f.group(24, [("EnemyGrunt", -1.8, 8), ("EnemyBlue", 1.8, 8.2), ("EnemyGrunt", -0.4, 9.4), ("EnemyArmed", 0.8, 11),
                 ("EnemyArmed", -3.2, 11.4)])
    f.prop("Barrel", "Barrel 3", 24, 2.8, 9.6)
    # Stop 27: a second wall, riders above it.
    f.wall("Crate Wall 2", 27, 4.5, 5)
    f.group(27, [("EnemyArmed", -1.2, 8), ("EnemyGrunt", 1.2, 8.3), ("EnemyBalloon", -2.8, 9.5), ("EnemyBalloon", 2.8, 9.8)])
    # The far pier.
    # Stop 35: a crowd strung along the boards.
    f.group(35, [("EnemyGrunt", -2, 7), ("EnemyBlue", 2, 7.5), ("EnemyGrunt", -0.5, 10), ("EnemyBlue", 1, 12.5),
                 ("EnemyArmed", -1.5, 14), ("EnemyArmed", 2.5, 14.5)])
    # Stop 38: under a second crane hook.
    f.group(38, [("EnemyArmed", -0.7, 8), ("EnemyArmed", 0.7, 8.2), ("EnemyBalloon", -3.4, 9), ("EnemyGrunt", 3, 10)])
    f.prop("Chandelier", "Crane Hook 2", 38, 0, 8.1, HANG)
    # Stop 41: the sea wall at the pier's end and the last six before it.
    f.wall("Sea Wall", 41, 11.5, 6)
    f.group(41, [("EnemyArmed", -2, 8), ("EnemyArmed", 2, 8.2), ("EnemyGrunt", -0.6, 9.5), ("EnemyBlue", 0.8, 10),
                 ("EnemyBalloon", -3.6, 10.5), ("EnemyBalloon", 3.6, 10.8)])
    f.prop("Barrel", "Barrel 4", 41, -1.0, 10.6)
    level(NUMBER, wps, f.stages, f.props, f.enemies, "Level 24: the cargo quay.", "docks", power="burst")
