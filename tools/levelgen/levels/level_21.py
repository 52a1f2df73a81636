"""Level 21."""
from levelgen.lane import ARMED, BLUE, GRUNT, RIDER, along, crowds, gift_balloons, yaw
from levelgen.level import level
from levelgen.props import CHANDELIER_HEIGHT as HANG, flying_man, hostage, place
from levelgen.walls import door, wall

NUMBER = 21


def build():
    # Over the rooftops: the track zigzags from roof to roof, short hops and sharp turns. Riders
    # everywhere (the wind up here carries them), lamps hung from washing-line gantries, chimney
    # walls, roof doors, flying men drifting between the houses.
    wps = [(0, -70), (0, -56), (0, -40), (16, -30), (32, -20), (32, -4), (32, 12), (16, 22), (0, 32), (0, 48),
           (0, 64), (16, 76), (32, 86), (48, 92), (64, 96), (80, 96)]
    fights = {
        1: [(RIDER, 9.0, -3.0), (GRUNT, 7.2, 0.4), (BLUE, 8.0, 2.2), (GRUNT, 9.6, -0.8), (ARMED, 10.8, 2.6)],
        2: [(GRUNT, 7.4, 0), (BLUE, 7.0, -1.9), (ARMED, 7.2, 1.8), (RIDER, 10.4, -2.8), (GRUNT, 10.6, 2.4)],
        # The first chimney stack (a wall).
        3: [(ARMED, 6.4, -1.2), (GRUNT, 6.8, 0.8), (BLUE, 6.0, 2.6), (GRUNT, 7.4, -2.8)],
        5: [(RIDER, 9.4, -3.2), (RIDER, 10.4, 3.0), (ARMED, 7.0, -0.6), (BLUE, 7.6, 1.6), (GRUNT, 9.0, 0.2)],
        # A washing line over a gang, a window cleaner held on the ledge.
        6: [(ARMED, 7.4, 0), (BLUE, 7.0, -1.9), (GRUNT, 7.2, 1.8), (ARMED, 10.0, -0.6), (ARMED, 10.6, 2.4)],
        # The gulls' roof: riders over a ring of armed men, a roofer held at the edge.
        8: [(RIDER, 9.0, -3.4), (RIDER, 11.0, 0.4), (RIDER, 12.0, 3.6), (ARMED, 7.0, -1.0), (ARMED, 7.6, 1.4),
            (GRUNT, 9.0, 2.6)],
        # The water tank's fuel drums.
        9: [(GRUNT, 7.0, -1.6), (BLUE, 7.4, 1.2), (ARMED, 9.4, 0), (GRUNT, 11.0, -3.0), (BLUE, 11.4, 3.0)],
        # The second chimney stack.
        10: [(ARMED, 6.4, -1.4), (GRUNT, 6.8, 0.6), (BLUE, 6.2, 2.4), (ARMED, 7.4, -2.8), (RIDER, 9.0, 0.4)],
        # The penthouse lamp and its parapet (a wall).
        12: [(GRUNT, 7.4, 0), (BLUE, 7.0, -1.9), (ARMED, 7.2, 1.8), (ARMED, 10.0, -0.6), (RIDER, 11.0, 2.8)],
        # The last roof: the whole gang and a held courier.
        13: [(ARMED, 7.2, -1.4), (ARMED, 7.8, 1.6), (GRUNT, 9.4, 0), (BLUE, 6.6, 0.2), (RIDER, 10.6, -2.6),
             (RIDER, 11.2, 2.8)],
    }
    enemies, stages = crowds(wps, fights)
    props = [
        flying_man("fm1", 1, along(wps, 1, 4.0, 6.4, 1.5)),
        place("Sign", "Roof Sign", along(wps, 2, 4.0, 0, 4.4), [0, yaw(wps, 2), 0]),
        wall("Chimney Stack", *along(wps, 3, 7.8)[::2], 3, 7, yaw(wps, 3)),
        door("Roof Door", *along(wps, 4, 7.0)[::2], yaw(wps, 4)),
        place("Tower", "Chimney Pots", along(wps, 5, 12.0, -5.0)),
        place("Chandelier", "Washing Line Lamp", along(wps, 6, 7.3, 0, HANG)),
        hostage("h1", 6, along(wps, 6, 5.5, 6.8)),
        flying_man("fm2", 7, along(wps, 7, 6.0, -6.4, 1.5), ("BalloonYellow", "BalloonCyan")),
        hostage("h3", 8, along(wps, 8, 5.5, 6.8)),
        place("Barrel", "Tank Drum", along(wps, 9, 11.5, -7.2)),
        place("PlainBarrel", "Tank Drum 2", along(wps, 9, 4.0, 4.2)),
        wall("Chimney Stack 2", *along(wps, 10, 7.8)[::2], 10, 7, yaw(wps, 10)),
        flying_man("fm4", 10, along(wps, 10, 5.0, 6.8, 1.5), ("BalloonCyan", "Balloon")),
        door("Stair Door", *along(wps, 11, 8.0)[::2], yaw(wps, 11)),
        wall("Penthouse Parapet", *along(wps, 12, 8.4)[::2], 12, 7, yaw(wps, 12)),
        place("Chandelier", "Penthouse Lamp", along(wps, 12, 7.3, -0.4, HANG)),
        flying_man("fm3", 12, along(wps, 12, 6.0, 6.6, 1.5), ("Balloon", "BalloonCyan", "BalloonYellow")),
        hostage("h2", 13, along(wps, 13, 5.5, -6.8)),
    ]
    props += gift_balloons("Roof Balloon", [along(wps, 0, 4 + 3 * k, 3.4 if k % 2 else -3.4, 2.8 + 0.3 * (k % 2))
                                            for k in range(4)])
    props += gift_balloons("Gutter Balloon", [along(wps, 4, 3 + 4 * k, -3.2, 3.0) for k in range(3)],
                           ("BalloonCyan", "Balloon"))
    props += gift_balloons("Skylight Balloon", [along(wps, 11, 3 + 3 * k, 3.3, 2.8 + 0.2 * k) for k in range(2)],
                           ("BalloonYellow", "BalloonCyan"))
    level(NUMBER, wps, stages, props, enemies, "Level 21: over the rooftops.", "rooftops", power="burst")
