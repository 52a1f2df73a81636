"""Level 27."""
from levelgen.level import level
from levelgen.lane import Fights, through
from levelgen.props import CHANDELIER_HEIGHT as HANG

NUMBER = 27


def build():
    # Over the roofs: the line climbs the city in steps, east along one block and north along the
    # next, then runs west along the top terrace. Gangs hold each roof behind its parapet, powder
    # kegs stand by the chimneys, lamps hang on the washing lines, and riders and flying men
    # drift up from the streets.
    wps = through([(-100, -70), (-46, -70), (-40, -64), (-40, -16), (-34, -10), (14, -10), (20, -4), (20, 44),
                    (26, 50), (74, 50), (80, 56), (80, 134), (74, 140), (-100, 140)])
    f = Fights(wps)
    # The first roof.
    # Stop 2: a gang by the chimneys, a keg among them.
    f.group(2, [("EnemyGrunt", -1.8, 7.4), ("EnemyBlue", 0, 8), ("EnemyGrunt", 1.8, 7.6), ("EnemyArmed", 0.6, 10.4)])
    f.prop("Barrel", "Keg 1", 2, -0.8, 8.4)
    f.prop("Tower", "Chimney 1", 2, 4.8, 9)
    # Stop 6: riders up from the street, a lamp over the pair below.
    f.group(6, [("EnemyBalloon", -3.4, 8.5), ("EnemyBalloon", 3.4, 9), ("EnemyArmed", -0.6, 8), ("EnemyGrunt", 0.8, 8.2)])
    f.prop("Chandelier", "Lamp 1", 6, 0.1, 8.1, HANG)
    f.balloons("Gifts A", 6, -5.2, 1, 2.2, [2.6, 3.2, 2.9], ["Balloon", "BalloonYellow"])
    # Stop 10: the parapet: a wall and the gang against it.
    f.wall("Parapet 1", 10, 10.5, 4)
    f.group(10, [("EnemyArmed", -1.6, 8.6), ("EnemyGrunt", 0, 8.8), ("EnemyArmed", 1.6, 8.7), ("EnemyBlue", -3.4, 7.2),
                 ("EnemyBlue", 3.4, 7.4)])
    # The second roof.
    # Stop 14: a flying man rises beside an armed crew round two kegs.
    f.group(14, [("EnemyArmed", -2.6, 7.6), ("EnemyArmed", -1, 9.2), ("EnemyArmed", 1.4, 8), ("EnemyGrunt", 2.8, 9.6)])
    f.prop("Barrel", "Keg 2", 14, -1.9, 8.2)
    f.prop("PlainBarrel", "Water Butt", 14, 5, 6)
    f.flier("fm1", 14, -6.5, 4)
    # Stop 18: a captive on the roof's edge, guards strung along the terrace.
    f.group(18, [("EnemyGrunt", -1.4, 7.5), ("EnemyBlue", 1.4, 8), ("EnemyArmed", 0, 11), ("EnemyGrunt", -2, 13)])
    f.hostage("h1", 18, 5.2, 8.6)
    f.wall("Parapet 2", 18, 15, 3)
    # The third roof, climbing north.
    # Stop 22: under two lamps, a crowd with a rider over it.
    f.group(22, [("EnemyGrunt", -1.2, 7.8), ("EnemyBlue", 0.4, 8.4), ("EnemyGrunt", 1.8, 9.8), ("EnemyBalloon", -3.6, 9),
                 ("EnemyArmed", 0.6, 12)])
    f.prop("Chandelier", "Lamp 2", 22, -0.4, 8.1, HANG)
    f.prop("Chandelier", "Lamp 3", 22, 2.0, 9.9, HANG)
    # Stop 25: riders over the chimney stacks.
    f.group(25, [("EnemyBalloon", -3.2, 8), ("EnemyBalloon", 0, 10.5), ("EnemyBalloon", 3.2, 8.4),
                 ("EnemyArmed", 1, 7.4)])
    f.prop("Tower", "Chimney 2", 25, -5, 9)
    f.prop("Tower", "Chimney 3", 25, 5, 10)
    # The top terrace, heading west.
    # Stop 28: a keg chain: two kegs, each with its own knot of gang.
    f.group(28, [("EnemyGrunt", -3.2, 7.2), ("EnemyArmed", -2, 8.6), ("EnemyGrunt", 2.4, 9.6), ("EnemyArmed", 3.4, 11),
                 ("EnemyBlue", 0, 13)])
    f.prop("Barrel", "Keg 3", 28, -2.6, 7.9)
    f.prop("Barrel", "Keg 4", 28, 2.8, 10.3)
    # Stop 31: a flying man and a captive beside the gang.
    f.group(31, [("EnemyArmed", -1, 8), ("EnemyArmed", 1, 8.3), ("EnemyGrunt", 0, 10.5)])
    f.hostage("h2", 31, -7.6, 6.5)
    f.flier("fm2", 31, 6.5, 4, ("BalloonYellow", "Balloon", "BalloonCyan", "BalloonYellow"))
    f.balloons("Gifts B", 31, 5.5, 9, 2.3, [3.0, 2.6, 3.3], ["BalloonCyan", "BalloonYellow"])
    # Stop 33: a crowd spread wide across the terrace, a lamp over its middle.
    f.group(33, [("EnemyGrunt", -3.6, 7.6), ("EnemyBlue", -1.8, 9), ("EnemyGrunt", 0, 8), ("EnemyBlue", 1.8, 9.2),
                 ("EnemyGrunt", 3.6, 7.8), ("EnemyArmed", 0, 12)])
    f.prop("Chandelier", "Lamp 4", 33, 0, 8.1, HANG)
    # Stop 36: the last parapet and the gang's heavies before it, riders above.
    f.wall("Parapet 3", 36, 11, 5)
    f.group(36, [("EnemyArmed", -2, 8.4), ("EnemyArmed", 0, 8.8), ("EnemyArmed", 2, 8.6), ("EnemyBalloon", -3.6, 10),
                 ("EnemyBalloon", 3.6, 10.2), ("EnemyGrunt", 0.6, 7)])
    level(NUMBER, wps, f.stages, f.props, f.enemies, "Level 27: the city steps.", "rooftops", power="multi")
