"""Level 20."""
from levelgen.lane import ARMED, BLUE, BOSS, GRUNT, RIDER, along, crowds, gift_balloons, yaw
from levelgen.level import level
from levelgen.props import CHANDELIER_HEIGHT as HANG, flying_man, hostage, place
from levelgen.walls import door, wall

NUMBER = 20


def build():
    # The ice king's pass: up the frozen valley in long swings, through walls of packed ice and
    # the lodge under its lanterns, past the fuel store, the sled yard and the avalanche fence, to the
    # king himself at the top of the pass with his guard about him.
    wps = [(0, -70), (0, -54), (6, -38), (14, -22), (14, -4), (6, 12), (-6, 26), (-14, 42), (-14, 60), (-6, 76),
           (6, 90), (6, 106), (18, 118), (34, 124), (50, 126), (66, 126)]
    fights = {
        # Scouts at the foot of the valley.
        1: [(GRUNT, 7.2, -1.4), (BLUE, 7.8, 1.2), (ARMED, 9.6, 0), (GRUNT, 10.2, 2.8)],
        # Riders over the frozen stream.
        2: [(RIDER, 9.4, -3.2), (RIDER, 10.4, 3.0), (ARMED, 7.0, -0.6), (BLUE, 7.6, 1.6), (GRUNT, 9.0, 0.2)],
        # The first ice wall.
        3: [(ARMED, 6.4, -1.2), (GRUNT, 6.8, 0.8), (BLUE, 6.0, 2.6), (ARMED, 7.6, -2.8)],
        # The lodge, a gang under its lantern and the lodge keeper tied up by the door.
        5: [(GRUNT, 7.4, 0), (BLUE, 7.0, -1.9), (GRUNT, 7.2, 1.8), (ARMED, 10.0, -0.6), (ARMED, 10.6, 2.4)],
        # The fuel store.
        6: [(GRUNT, 7.0, -1.6), (BLUE, 7.4, 1.2), (ARMED, 9.4, 0), (GRUNT, 11.0, -3.0), (BLUE, 11.4, 3.0)],
        # The sled yard: a trapper tied among the king's men.
        8: [(ARMED, 7.2, -1.4), (ARMED, 7.8, 1.4), (GRUNT, 9.2, 0), (BLUE, 6.6, 2.8), (RIDER, 11.0, -2.6),
            (GRUNT, 11.2, 2.4)],
        # The second ice wall.
        9: [(ARMED, 6.4, -1.4), (GRUNT, 6.8, 0.6), (BLUE, 6.2, 2.4), (ARMED, 7.4, -2.8)],
        # The avalanche fence: riders blown in over it, an armed watch below.
        10: [(RIDER, 9.4, -3.2), (RIDER, 10.4, 3.0), (ARMED, 7.0, -0.6), (ARMED, 7.6, 1.6), (GRUNT, 9.0, 0.2)],
        # The king's sentries by the braziers.
        11: [(ARMED, 7.2, -1.4), (BLUE, 7.8, 1.4), (GRUNT, 9.2, 0), (ARMED, 10.6, -2.6), (BLUE, 11.0, 2.6)],
        # The top of the pass: the king and his guard.
        13: [(BOSS, 13.0, 0), (ARMED, 7.0, -2.2), (ARMED, 7.4, 2.2), (GRUNT, 8.4, -3.8), (BLUE, 8.6, 3.8), (ARMED, 6.4, 0)],
    }
    enemies, stages = crowds(wps, fights)
    props = [
        flying_man("fm1", 2, along(wps, 2, 5.0, -6.6, 1.5), ("BalloonCyan", "Balloon")),
        wall("Ice Wall", *along(wps, 3, 7.8)[::2], 3, 6, yaw(wps, 3)),
        door("Lodge Door", *along(wps, 4, 7.0)[::2], yaw(wps, 4)),
        place("Chandelier", "Lodge Lantern", along(wps, 5, 7.3, 0, HANG)),
        place("Table", "Lodge Table", along(wps, 5, 4.0, -4.6)),
        hostage("h2", 5, along(wps, 5, 5.5, 6.8)),
        place("Barrel", "Fuel Cask", along(wps, 6, 11.5, -7.2)),
        place("Tower", "Ice Blocks", along(wps, 6, 12.0, 5.0)),
        flying_man("fm3", 6, along(wps, 6, 5.0, 6.8, 1.5), ("BalloonYellow", "Balloon", "BalloonCyan")),
        hostage("h1", 8, along(wps, 8, 5.5, -6.8)),
        place("Tower", "Sled Crates", along(wps, 8, 12.6, 5.2)),
        wall("Ice Wall 2", *along(wps, 9, 7.8)[::2], 9, 6, yaw(wps, 9)),
        flying_man("fm2", 10, along(wps, 10, 5.0, 6.6, 1.5)),
        # The king's throne hall is open sky: two lanterns on the gantries of his camp.
        place("Chandelier", "Camp Lantern", along(wps, 13, 7.2, -2.2, HANG)),
        place("Tower", "Brazier Stones", along(wps, 11, 12.0, -5.0)),
    ]
    props += gift_balloons("Valley Balloon", [along(wps, 0, 4 + 3.5 * k, 3.4 if k % 2 else -3.4, 2.8 + 0.3 * (k % 2))
                                              for k in range(4)], ("BalloonCyan", "Balloon"))
    props += gift_balloons("Pass Balloon", [along(wps, 7, 3 + 4 * k, 3.3, 3.0) for k in range(3)])
    props += gift_balloons("Summit Balloon", [along(wps, 12, 3 + 4 * k, -3.3, 2.9 + 0.2 * k) for k in range(3)],
                           ("BalloonYellow", "BalloonCyan"))
    level(NUMBER, wps, stages, props, enemies, "Level 20: the ice king's pass.", "snow", boss=True, power="burst")
