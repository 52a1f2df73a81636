"""Level 19."""
from levelgen.lane import ARMED, BLUE, GRUNT, RIDER, along, crowds, gift_balloons, yaw
from levelgen.level import level
from levelgen.props import CHANDELIER_HEIGHT as HANG, flying_man, hostage, place
from levelgen.walls import door, wall

NUMBER = 19


def build():
    # The caravan road: one long bend through the dunes, past the well and the market stalls,
    # through the mud-brick gate of the oasis town, round the oil store and up to the caravanserai.
    # Flying men drift up over the market; the town's walls are thick and take many shots.
    wps = [(0, -70), (-4, -52), (-10, -34), (-18, -18), (-24, 0), (-26, 18), (-24, 36), (-18, 54), (-8, 70),
           (4, 84), (18, 96), (34, 106), (50, 112), (66, 116), (82, 118), (96, 118)]
    fights = {
        # Raiders at the well.
        1: [(ARMED, 7.4, -0.8), (GRUNT, 8.0, 1.6), (GRUNT, 9.8, -2.2)],
        # The first stalls.
        2: [(ARMED, 7.0, -1.6), (ARMED, 7.6, 1.4), (BLUE, 9.4, 0), (ARMED, 10.6, 2.8)],
        # The town wall, thick mud brick, a few guards before it.
        3: [(GRUNT, 6.4, -1.4), (ARMED, 6.8, 0.8), (BLUE, 6.0, 2.6)],
        # The oil store: a crowd round a drum.
        5: [(GRUNT, 7.0, -1.6), (BLUE, 7.6, 1.2), (ARMED, 9.6, 0), (GRUNT, 11.0, -3.0), (ARMED, 11.6, 3.0)],
        # The market square, riders over the awnings.
        6: [(RIDER, 9.4, -3.2), (RIDER, 10.6, 3.0), (RIDER, 12.0, 0.2), (ARMED, 7.0, -0.6), (BLUE, 7.6, 1.6)],
        # The stone tower and its gang.
        8: [(ARMED, 7.2, -1.4), (ARMED, 7.8, 1.4), (GRUNT, 9.2, 0), (BLUE, 6.6, 2.8), (ARMED, 10.8, -2.6),
            (GRUNT, 11.2, 2.4)],
        # Slavers with a merchant tied among them.
        9: [(GRUNT, 7.0, -1.2), (ARMED, 7.6, 1.0), (BLUE, 9.4, -2.4), (ARMED, 10.2, 0.6)],
        # The inner gate (a wall).
        10: [(ARMED, 6.4, -1.4), (GRUNT, 6.8, 0.6), (BLUE, 6.2, 2.4), (ARMED, 7.4, -2.8)],
        # The courtyard under the great lamp.
        12: [(GRUNT, 7.4, 0), (BLUE, 7.0, -1.9), (GRUNT, 7.2, 1.8), (ARMED, 10.0, -0.6), (ARMED, 10.8, 2.2),
             (RIDER, 11.6, -3.0)],
        # The caravanserai: the chief's men, a second merchant held by the door.
        13: [(ARMED, 7.0, -1.4), (ARMED, 7.6, 1.6), (BLUE, 9.2, 0), (GRUNT, 6.4, 0.2), (ARMED, 10.6, -2.4)],
    }
    enemies, stages = crowds(wps, fights)
    props = [
        flying_man("fm1", 1, along(wps, 1, 5.0, 6.4, 1.5)),
        place("GiftBox", "Water Skin", along(wps, 1, 10.5, -5.4)),
        place("Table", "Stall 1", along(wps, 2, 6.0, 4.6)),
        place("Table", "Stall 2", along(wps, 2, 10.0, -4.8)),
        wall("Town Wall", *along(wps, 3, 7.8)[::2], 3, 8, yaw(wps, 3)),
        door("Town Gate", *along(wps, 4, 7.0)[::2], yaw(wps, 4)),
        place("Barrel", "Oil Drum", along(wps, 5, 12.0, 7.2)),
        place("PlainBarrel", "Water Jar", along(wps, 5, 5.0, -4.4)),
        flying_man("fm2", 6, along(wps, 6, 6.0, -6.6, 1.5), ("BalloonYellow", "BalloonCyan", "Balloon")),
        flying_man("fm3", 6, along(wps, 6, 12.0, 6.8, 1.5), ("Balloon", "BalloonYellow")),
        place("Tower", "Stone Tower", along(wps, 8, 12.0, 5.0)),
        hostage("h1", 9, along(wps, 9, 5.5, 6.8)),
        wall("Inner Gate", *along(wps, 10, 7.8)[::2], 10, 7, yaw(wps, 10)),
        place("Chandelier", "Courtyard Lamp", along(wps, 12, 7.3, 0, HANG)),
        place("Sign", "Caravanserai Sign", along(wps, 13, 4.0, 0, 4.4), [0, yaw(wps, 13), 0]),
        hostage("h2", 13, along(wps, 13, 5.5, 6.8)),
    ]
    props += gift_balloons("Dune Balloon", [along(wps, 0, 4 + 4 * k, 3.4 if k % 2 else -3.4, 2.8 + 0.3 * (k % 2))
                                            for k in range(4)], ("BalloonYellow", "Balloon"))
    props += gift_balloons("Market Balloon", [along(wps, 7, 3 + 4 * k, 3.3, 3.0 + 0.2 * (k % 2)) for k in range(3)])
    props += gift_balloons("Road Balloon", [along(wps, 11, 3 + 4 * k, -3.3, 2.9) for k in range(3)],
                           ("BalloonCyan", "BalloonYellow"))
    level(NUMBER, wps, stages, props, enemies, "Level 19: the caravan road.", "desert", power="burst")
