"""Level 29."""
from levelgen.level import level
from levelgen.lane import Fights, through
from levelgen.props import CHANDELIER_HEIGHT as HANG

NUMBER = 29


def build():
    # The long road: the last ride through the country before the king's keep. The road runs
    # north out of the village, west past the tavern, north through the orchards and the mill,
    # east across the market town and north again to the bridge. The king's men hold every
    # village on the way in tight crowds, and everything met so far is here once more: a lone
    # sentry, walls, gates, kegs, lamps, crate stacks, riders, flying men and captives.
    wps = through([(0, -110), (0, 30), (-8, 42), (-20, 46), (-90, 46), (-100, 54), (-104, 66), (-104, 146), (-96, 158),
                    (-84, 162), (10, 162), (20, 170), (24, 182), (24, 294)])
    f = Fights(wps)
    # North out of the village.
    # Stop 1: a lone sentry at the village gate; gift balloons tied to the fence.
    f.foe("EnemyGrunt", 1, 0.4, 8)
    f.balloons("Bunting A", 1, -4.4, 2, 2.3, [2.7, 3.2, 2.9], ["Balloon", "BalloonYellow", "BalloonCyan"])
    # Stop 3: a tight crowd round the well, a keg among them.
    f.group(3, [("EnemyGrunt", -1.2, 7.4), ("EnemyBlue", 0, 8.2), ("EnemyGrunt", 1.2, 7.6), ("EnemyBlue", -0.6, 9.4),
                ("EnemyArmed", 1.0, 10.6)])
    f.prop("Barrel", "Keg 1", 3, 0.4, 8.8)
    f.prop("PlainBarrel", "Well Bucket", 3, -4.6, 8)
    # Stop 5: a garden wall, armed men behind it.
    f.wall("Garden Wall", 5, 5, 3)
    f.group(5, [("EnemyArmed", -1.4, 8.2), ("EnemyArmed", 1.4, 8.4), ("EnemyGrunt", 0, 9.8), ("EnemyBlue", -2.8, 10)])
    # Stop 7: riders over the orchard, two on the road under them, a gift box by the hedge.
    f.group(7, [("EnemyBalloon", -3.4, 8.6), ("EnemyBalloon", 0.2, 10.8), ("EnemyBalloon", 3.4, 9),
                ("EnemyGrunt", -0.8, 7.4), ("EnemyArmed", 1.0, 7.8)])
    f.prop("GiftBox", "Orchard Box", 7, 4.6, 6)
    # West past the tavern.
    # Stop 11: the tavern yard's gate, and a crowd round the tables under its lamp.
    f.door("Tavern Gate", 11, 3)
    f.group(11, [("EnemyGrunt", -1.6, 7.8), ("EnemyBlue", -0.4, 8.4), ("EnemyGrunt", 0.8, 7.8), ("EnemyBlue", 2.0, 8.6),
                 ("EnemyArmed", -1.0, 10.8), ("EnemyArmed", 1.4, 11)])
    f.prop("Chandelier", "Tavern Lamp", 11, 0.2, 8.2, HANG)
    f.prop("Table", "Tavern Table 1", 11, -3.6, 9.6)
    f.prop("Table", "Tavern Table 2", 11, 3.8, 10)
    # Stop 14: a captive at the smithy, the gang pressed round him, a flying man off the roofs.
    f.group(14, [("EnemyGrunt", -1.4, 7.6), ("EnemyArmed", 0, 8.2), ("EnemyGrunt", 1.4, 7.8), ("EnemyBlue", -0.4, 10.2),
                 ("EnemyArmed", 1.6, 10.6)])
    f.hostage("h1", 14, 4.4, 8.8)
    f.flier("fm1", 14, -6.5, 4, ("BalloonYellow", "BalloonCyan", "BalloonYellow"))
    # North through the orchards and the mill.
    # Stop 18: the mill yard: sacks stacked in two towers, a keg at the foot of one.
    f.group(18, [("EnemyGrunt", -2.0, 7.4), ("EnemyBlue", -0.8, 8.2), ("EnemyGrunt", 1.4, 7.8),
                 ("EnemyArmed", -1.2, 11), ("EnemyArmed", 1.2, 11.2)])
    f.prop("Tower", "Sack Stack 1", 18, -4.6, 9.4)
    f.prop("Tower", "Sack Stack 2", 18, 4.6, 9.6)
    f.prop("Barrel", "Keg 2", 18, -2.6, 9.2)
    # Stop 21: the mill wall, its guard and riders over it.
    f.wall("Mill Wall", 21, 10.5, 4)
    f.group(21, [("EnemyArmed", -1.8, 8.4), ("EnemyArmed", 0, 8.8), ("EnemyArmed", 1.8, 8.6),
                 ("EnemyBalloon", -3.8, 9.8), ("EnemyBalloon", 3.6, 10.2)])
    f.balloons("Bunting B", 21, 5.6, 1, 2.2, [2.9, 3.3], ["BalloonCyan", "Balloon"])
    # East across the market town.
    # Stop 25: the market: two lamps over the busiest crowd of the road, a sign hung over it.
    f.group(25, [("EnemyGrunt", -1.8, 8.4), ("EnemyBlue", -0.6, 8.8), ("EnemyGrunt", 0.6, 8.6), ("EnemyBlue", 1.8, 9),
                 ("EnemyArmed", 1.0, 10.8), ("EnemyArmed", -0.6, 12.2)])
    f.prop("Chandelier", "Market Lamp 1", 25, -1.2, 8.8, HANG)
    f.prop("Chandelier", "Market Lamp 2", 25, 1.2, 10.8, HANG)
    f.prop("Sign", "Market Sign", 25, -4.2, 6, 3.2)
    # Stop 28: hay wagons: armed men up on the loads, riders over them.
    f.platform("Hay Wagon 1", 28, -4.2, 9, [2.4, 1.3, 3.0])
    f.platform("Hay Wagon 2", 28, 4.2, 9.6, [2.4, 1.3, 3.0])
    f.foe("EnemyArmed", 28, -4.2, 9, 1.3)
    f.foe("EnemyArmed", 28, 4.2, 9.6, 1.3)
    f.group(28, [("EnemyGrunt", -0.8, 7.6), ("EnemyBlue", 0.8, 7.8), ("EnemyBalloon", -2.4, 12),
                 ("EnemyBalloon", 2.4, 12.4)])
    # Stop 30: the cooper's: two kegs, each with a knot of the king's men.
    f.group(30, [("EnemyGrunt", -3.0, 7.4), ("EnemyArmed", -1.8, 8.8), ("EnemyBlue", -0.4, 7.8), ("EnemyGrunt", 1.6, 9.4),
                 ("EnemyArmed", 3.0, 10.8), ("EnemyBlue", 1.2, 11.4)])
    f.prop("Barrel", "Keg 3", 30, -2.4, 8.1)
    f.prop("Barrel", "Keg 4", 30, 2.6, 10.2)
    # North to the bridge.
    # Stop 33: the churchyard gate, a captive among the guard behind it.
    f.door("Churchyard Gate", 33, 3)
    f.group(33, [("EnemyArmed", -1.6, 8.4), ("EnemyGrunt", -0.2, 8.8), ("EnemyArmed", 1.4, 8.6), ("EnemyBlue", 0.6, 11)])
    f.hostage("h2", 33, -4.6, 9.4)
    # Stop 36: the green before the bridge: a crowd packed round the maypole's lamp.
    f.group(36, [("EnemyGrunt", -1.4, 8.2), ("EnemyBlue", 0, 8.4), ("EnemyGrunt", 1.4, 8.2), ("EnemyBlue", -0.8, 9.6),
                 ("EnemyArmed", -2.4, 11.2), ("EnemyArmed", 2.4, 11.4)])
    f.prop("Chandelier", "Maypole Lamp", 36, 0, 8.9, HANG)
    f.balloons("Bunting C", 36, -5.4, 3, 2.2, [3.1, 2.7, 3.3], ["BalloonYellow", "Balloon"])
    # Stop 38: the bridge: the last wall of the road and the heaviest crowd before it.
    f.wall("Bridge Wall", 38, 11.5, 5)
    f.group(38, [("EnemyGrunt", -1.6, 7.6), ("EnemyBlue", 0, 8), ("EnemyGrunt", 1.6, 7.8), ("EnemyArmed", -2.4, 9.8),
                 ("EnemyArmed", 0.4, 10.6), ("EnemyArmed", 2.6, 9.9), ("EnemyBalloon", -3.6, 10.6),
                 ("EnemyBalloon", 3.6, 10.8)])
    f.prop("Barrel", "Keg 5", 38, -0.8, 8.8)
    f.prop("Chandelier", "Bridge Lamp", 38, 0.8, 7.7, HANG)
    level(NUMBER, wps, f.stages, f.props, f.enemies, "Level 29: the long road.", "village", power="multi")
