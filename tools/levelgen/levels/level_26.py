"""Level 26."""
from levelgen.level import level
from levelgen.lane import Fights, through
from levelgen.props import CHANDELIER_HEIGHT as HANG

NUMBER = 26


def build():
    # The frozen pass: the road climbs round three sides of the valley. Bandits have taken the
    # lodge folk captive and stand among them, so every crowd here hides someone not to be shot;
    # lanterns hang over the crowds, riders drift down the slopes and two ice walls close the road.
    wps = through([(-84, -62), (88, -62), (100, -50), (100, 128), (88, 140), (-40, 140), (-52, 128), (-52, 100),
                    (-52, 84)])
    f = Fights(wps)
    # The valley floor, heading east.
    # Stop 1: a pair by the road, a captive off to the left.
    f.group(1, [("EnemyGrunt", 0.6, 7.5), ("EnemyBlue", 2.2, 8), ("EnemyArmed", 1.2, 10)])
    f.hostage("h1", 1, -4.2, 8.6)
    # Stop 4: a crowd under a lantern, the captive beside the crowd.
    f.group(4, [("EnemyGrunt", -1.4, 8), ("EnemyBlue", 0, 8.6), ("EnemyGrunt", 1.4, 8.1), ("EnemyArmed", 0.2, 11)])
    f.prop("Chandelier", "Lantern 1", 4, 0, 8.3, HANG)
    f.hostage("h2", 4, 5.6, 9)
    # Stop 8: an ice wall, riders over it.
    f.wall("Ice Wall 1", 8, 11, 3)
    f.group(8, [("EnemyArmed", -1.2, 8.5), ("EnemyArmed", 1.2, 8.8), ("EnemyBalloon", -3.4, 9.4),
                ("EnemyBalloon", 3.4, 9.6)])
    f.balloons("Gifts A", 8, -5, 1.5, 2.2, [2.6, 3.1, 2.8], ["BalloonCyan", "Balloon"])
    # Up the east slope.
    # Stop 15: a flying man rises as the rig nears; bandits spread across the road.
    f.group(15, [("EnemyGrunt", -3, 7.6), ("EnemyBlue", -1, 9), ("EnemyGrunt", 1.2, 8), ("EnemyArmed", 3, 10),
                 ("EnemyArmed", 0, 12.5)])
    f.flier("fm1", 15, 6.5, 5)
    # Stop 18: captives on both sides of the guards.
    f.group(18, [("EnemyArmed", -0.8, 8), ("EnemyGrunt", 0.8, 8.3), ("EnemyBlue", 0, 10.5)])
    f.hostage("h3", 18, -5.4, 8.8)
    f.hostage("h4", 18, 5.4, 9.2)
    # Stop 22: riders over the slope and a barrel in the bandits' midst.
    f.group(22, [("EnemyBalloon", -3.2, 8), ("EnemyBalloon", 3.2, 8.5), ("EnemyGrunt", -1, 8), ("EnemyBlue", 1, 8.3),
                 ("EnemyGrunt", 0, 10)])
    f.prop("Barrel", "Barrel 1", 22, 0.1, 9.0)
    # Along the ridge, heading west.
    # Stop 29: bandits behind a stack of ice blocks.
    f.prop("Tower", "Ice Blocks", 29, -4.8, 9.5)
    f.group(29, [("EnemyGrunt", -1.5, 8.8), ("EnemyArmed", 0, 9), ("EnemyBlue", 1.5, 8.9), ("EnemyArmed", -3.2, 7.5)])
    # Stop 32: the lodge: two lanterns over a crowd, a captive at the door.
    f.group(32, [("EnemyGrunt", -1.8, 7.8), ("EnemyBlue", -0.4, 8.2), ("EnemyGrunt", 1.6, 9.6), ("EnemyBlue", 2.8, 9.9),
                 ("EnemyArmed", 0.6, 12)])
    f.prop("Chandelier", "Lantern 2", 32, -1.1, 8.0, HANG)
    f.prop("Chandelier", "Lantern 3", 32, 2.2, 9.8, HANG)
    f.hostage("h5", 32, -5.8, 10.5)
    f.flier("fm2", 32, 6.5, 4, ("BalloonCyan", "Balloon"))
    # Down the west slope to the pass.
    # Stop 38: the last ice wall across the pass and its guards, a captive at either side.
    f.wall("Ice Wall 2", 38, 11, 4)
    f.group(38, [("EnemyArmed", -2, 8.4), ("EnemyArmed", 2, 8.6), ("EnemyGrunt", -0.6, 9.4), ("EnemyBlue", 0.8, 9.6),
                 ("EnemyBalloon", 0, 10.5)])
    f.hostage("h6", 38, -5.8, 9.5)
    f.hostage("h7", 38, 5.8, 9.2)
    level(NUMBER, wps, f.stages, f.props, f.enemies, "Level 26: the frozen pass.", "snow", power="burst")
