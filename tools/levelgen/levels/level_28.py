"""Level 28."""
from levelgen.level import level
from levelgen.lane import Fights, through
from levelgen.props import CHANDELIER_HEIGHT as HANG

NUMBER = 28


def build():
    # The lantern harbour: a smugglers' night on the waterfront. The line runs up the fish quay,
    # out along the mole, up the lighthouse pier and back west along the warehouses to the
    # harbour master's yard. The harbour lies on the rig's left all the way round, so the riders
    # and the flying men drift in from that side; powder kegs stand on the quays among the
    # gangs, and lamps hang over the crowds.
    wps = through([(0, -96), (0, 40), (8, 52), (20, 56), (92, 56), (102, 64), (106, 76), (106, 156), (98, 168),
                    (86, 172), (-24, 172), (-34, 180), (-38, 192), (-38, 244)])
    f = Fights(wps)
    # The fish quay, heading north.
    # Stop 2: the fish market's gang under its lamp.
    f.group(2, [("EnemyGrunt", -1.4, 7.4), ("EnemyBlue", 0.2, 8), ("EnemyGrunt", 1.6, 7.6), ("EnemyArmed", 0, 10.6)])
    f.prop("Chandelier", "Market Lamp", 2, 0.2, 8.1, HANG)
    f.balloons("Lanterns A", 2, -5, 1, 2.4, [2.8, 3.2, 2.9], ["BalloonYellow", "Balloon"])
    # Stop 5: riders in off the water, two on the quay under them.
    f.group(5, [("EnemyBalloon", -3.6, 8.4), ("EnemyBalloon", -1.2, 10.6), ("EnemyBalloon", 3.2, 9.2),
                ("EnemyArmed", 0.4, 7.6)])
    # Stop 8: the powder quay: a keg in a tight crowd, a flying man rising off the water.
    f.group(8, [("EnemyGrunt", -1.6, 7.2), ("EnemyBlue", -0.4, 8.4), ("EnemyGrunt", 1.0, 7.4), ("EnemyBlue", 2.2, 8.6),
                ("EnemyArmed", -2.6, 10.4), ("EnemyArmed", 1.4, 11)])
    f.prop("Barrel", "Keg 1", 8, 0.3, 7.9)
    f.prop("Tower", "Fish Crates", 8, 4.8, 9.5)
    f.flier("fm1", 8, -6.5, 4, ("BalloonYellow", "Balloon", "BalloonYellow"))
    # Out along the mole, heading east.
    # Stop 11: the harbour gate, and the watch's turncoats behind it.
    f.door("Harbour Gate", 11, 3)
    f.group(11, [("EnemyArmed", -1.6, 8.6), ("EnemyGrunt", 0, 9), ("EnemyArmed", 1.6, 8.8), ("EnemyBlue", -0.6, 11.4)])
    f.prop("Chandelier", "Gate Lamp", 11, 0, 9.1, HANG)
    # Stop 14: a crate wall across the mole, armed men behind it and riders over it.
    f.wall("Crate Wall", 14, 5, 4)
    f.group(14, [("EnemyArmed", -1.4, 8.2), ("EnemyArmed", 1.4, 8.6), ("EnemyGrunt", 0, 10.4),
                 ("EnemyBalloon", -3.8, 9.4), ("EnemyBalloon", 3.0, 10)])
    f.balloons("Lanterns B", 14, -5.4, 2, 2.3, [2.7, 3.3, 3.0], ["BalloonCyan", "BalloonYellow"])
    # The lighthouse pier, heading north.
    # Stop 18: two lamps over a tight crowd, a captured lamp-lighter at its edge.
    f.group(18, [("EnemyGrunt", -1.8, 7.6), ("EnemyBlue", -0.6, 8.2), ("EnemyGrunt", 0.6, 7.8), ("EnemyBlue", 1.8, 8.4),
                 ("EnemyArmed", -1.0, 10.6), ("EnemyArmed", 1.2, 11)])
    f.prop("Chandelier", "Pier Lamp 1", 18, -1.2, 8.0, HANG)
    f.prop("Chandelier", "Pier Lamp 2", 18, 1.2, 8.2, HANG)
    f.hostage("h1", 18, 5.6, 8.4)
    # Stop 21: the lighthouse steps: riders round the light, armed men on the loading decks.
    f.platform("Deck 1", 21, -4.4, 9, [2.6, 1.2, 2.4])
    f.platform("Deck 2", 21, 4.4, 9.6, [2.6, 1.2, 2.4])
    f.foe("EnemyArmed", 21, -4.4, 9, 1.2)
    f.foe("EnemyArmed", 21, 4.4, 9.6, 1.2)
    f.group(21, [("EnemyBalloon", -3.0, 11.6), ("EnemyBalloon", 0, 12.4), ("EnemyBalloon", 2.8, 12.8),
                 ("EnemyGrunt", 0, 7.6)])
    f.flier("fm2", 21, -6.5, 5, ("BalloonCyan", "Balloon", "BalloonCyan"))
    # Back west along the warehouses.
    # Stop 27: a powder boat unloading between two crate stacks: two kegs, each with its own knot
    # of smugglers, and a blast that brings the stacks down on them.
    f.group(27, [("EnemyGrunt", -3.0, 7.4), ("EnemyArmed", -1.8, 8.8), ("EnemyBlue", -0.4, 7.8), ("EnemyGrunt", 1.6, 9.4),
                 ("EnemyArmed", 3.0, 10.8), ("EnemyBlue", 1.2, 11.4), ("EnemyGrunt", -2.6, 11.2)])
    f.prop("Barrel", "Keg 2", 27, -2.4, 8.1)
    f.prop("Barrel", "Keg 3", 27, 2.6, 10.2)
    f.prop("Tower", "Crate Stack 1", 27, -4.8, 9.6)
    f.prop("Tower", "Crate Stack 2", 27, 4.8, 10.4)
    # Stop 31: a lamp over a crowd spread wide, a captive deckhand at its edge.
    f.group(31, [("EnemyGrunt", -3.4, 7.8), ("EnemyBlue", -1.6, 9.2), ("EnemyGrunt", 0, 8), ("EnemyBlue", 1.6, 9.2),
                 ("EnemyArmed", 3.4, 7.8)])
    f.prop("Chandelier", "Warehouse Lamp", 31, 0, 8.1, HANG)
    f.hostage("h2", 31, 6.4, 10.6)
    f.balloons("Lanterns C", 31, 5.6, 2, 2.2, [3.0, 2.6], ["Balloon", "BalloonYellow"])
    # Up to the harbour master's yard, heading north.
    # Stop 34: the sea wall, its guard and riders over it.
    f.wall("Sea Wall", 34, 10.5, 5)
    f.group(34, [("EnemyArmed", -1.8, 8.4), ("EnemyArmed", 0, 8.8), ("EnemyArmed", 1.8, 8.6),
                 ("EnemyBalloon", -3.8, 9.8), ("EnemyBalloon", 3.6, 10.2)])
    # Stop 36: the yard: the last of the gang round a keg under the harbour master's lamp.
    f.group(36, [("EnemyGrunt", -1.6, 7.4), ("EnemyBlue", 0, 7.8), ("EnemyGrunt", 1.6, 7.6), ("EnemyArmed", -2.4, 10.2),
                 ("EnemyArmed", 2.6, 10.4), ("EnemyBalloon", -3.6, 12)])
    f.prop("Barrel", "Keg 4", 36, -0.8, 9.2)
    f.prop("Chandelier", "Yard Lamp", 36, 0.8, 8.0, HANG)
    f.hostage("h3", 36, 6.2, 9.4)
    level(NUMBER, wps, f.stages, f.props, f.enemies, "Level 28: the lantern harbour.", "night", power="burst")
