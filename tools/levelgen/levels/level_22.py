"""Level 22."""
from levelgen.lane import ARMED, BLUE, GRUNT, RIDER, along, crowds, gift_balloons, yaw
from levelgen.level import level
from levelgen.props import CHANDELIER_HEIGHT as HANG, flying_man, hostage, place
from levelgen.walls import door, wall

NUMBER = 22


def build():
    # The night market: lantern-lit stalls, and at almost every stop a stall-holder held among the
    # crowd, so the shots have to pick their way. Lamps over the busiest
    # crowds, oil drums by the food stalls, and the gang's den behind a shuttered wall at the end.
    wps = [(0, -70), (0, -52), (0, -34), (-12, -22), (-24, -10), (-24, 8), (-24, 26), (-12, 40), (0, 54), (0, 72),
           (12, 86), (24, 98), (24, 116), (24, 132), (12, 146), (0, 150)]
    fights = {
        1: [(GRUNT, 7.2, -1.4), (BLUE, 7.8, 1.2), (ARMED, 9.6, 0), (GRUNT, 10.2, -2.8), (ARMED, 8.6, 2.8)],
        # A stall-holder held by the fruit stall.
        2: [(GRUNT, 7.0, -1.6), (ARMED, 7.6, 1.0), (BLUE, 9.2, -0.2), (ARMED, 10.4, 2.4), (GRUNT, 11.0, -2.8)],
        # The food stalls and their oil drum.
        4: [(GRUNT, 7.0, -1.6), (BLUE, 7.4, 1.2), (ARMED, 9.4, 0), (GRUNT, 11.0, -3.0), (BLUE, 11.4, 3.0), (ARMED, 8.6, -3.2)],
        # The lantern arch, a cook held to one side.
        5: [(GRUNT, 7.4, 0), (BLUE, 7.0, -1.9), (GRUNT, 7.2, 1.8), (ARMED, 10.0, -0.6), (ARMED, 10.6, 2.4), (BLUE, 8.8, 3.8)],
        # Lantern riders over the square.
        7: [(RIDER, 9.4, -3.2), (RIDER, 10.4, 3.0), (RIDER, 12.0, 0.2), (ARMED, 7.0, -0.6), (BLUE, 7.6, 1.6),
            (GRUNT, 8.8, -2.4)],
        # The fortune teller's tent (its back a wall), a fortune teller held among the gang.
        8: [(ARMED, 7.2, -1.4), (ARMED, 7.8, 1.4), (GRUNT, 9.2, 0), (BLUE, 6.6, 2.8), (GRUNT, 11.2, -2.4), (ARMED, 10.0, 2.6)],
        # The big lamp over the dancers.
        9: [(GRUNT, 7.4, 0), (BLUE, 7.0, -1.9), (GRUNT, 7.2, 1.8), (ARMED, 10.0, -0.6), (BLUE, 10.6, 2.4),
            (RIDER, 11.4, -3.0)],
        # The shuttered wall of the den, with a guard of armed men.
        11: [(ARMED, 6.4, -1.4), (ARMED, 6.8, 0.6), (BLUE, 6.2, 2.4), (ARMED, 7.4, -2.8), (GRUNT, 8.8, 1.4)],
        # The den's yard, a fireworks drum by the back wall.
        12: [(GRUNT, 7.0, -1.6), (ARMED, 7.6, 1.2), (ARMED, 9.4, -0.2), (BLUE, 11.0, -3.0), (GRUNT, 11.4, 3.0),
             (RIDER, 12.0, 0.4)],
        # The gang's boss room: the last of them, two held among them.
        13: [(ARMED, 7.2, -1.4), (ARMED, 7.8, 1.6), (GRUNT, 9.4, 0), (BLUE, 6.6, 0.2), (ARMED, 10.6, -2.4),
             (GRUNT, 10.8, 2.2)],
    }
    enemies, stages = crowds(wps, fights)
    props = [
        flying_man("fm2", 1, along(wps, 1, 5.0, -6.6, 1.5), ("Balloon", "BalloonCyan")),
        hostage("h1", 2, along(wps, 2, 5.5, 6.8)),
        place("Table", "Fruit Stall", along(wps, 2, 4.0, -4.6)),
        place("Barrel", "Oil Drum", along(wps, 4, 11.5, -7.2)),
        place("Table", "Noodle Stall", along(wps, 4, 4.4, 4.6)),
        flying_man("fm3", 4, along(wps, 4, 6.0, 6.8, 1.5), ("BalloonYellow", "BalloonCyan", "Balloon")),
        hostage("h2", 5, along(wps, 5, 5.5, -6.8)),
        place("Sign", "Lantern Arch", along(wps, 5, 3.0, 0, 4.4), [0, yaw(wps, 5), 0]),
        door("Market Gate", *along(wps, 6, 7.0)[::2], yaw(wps, 6)),
        flying_man("fm1", 7, along(wps, 7, 5.0, -6.6, 1.5), ("BalloonYellow", "Balloon")),
        wall("Tent Wall", *along(wps, 8, 8.4)[::2], 8, 6, yaw(wps, 8)),
        hostage("h3", 8, along(wps, 8, 5.5, 6.8)),
        place("Chandelier", "Dance Lamp", along(wps, 9, 7.3, 0, HANG)),
        place("GiftBox", "Prize Box", along(wps, 10, 6.0, -3.8)),
        wall("Den Shutters", *along(wps, 11, 7.8)[::2], 11, 8, yaw(wps, 11)),
        place("Barrel", "Fireworks Drum", along(wps, 12, 13.0, 7.4)),
        place("Tower", "Crate Pile", along(wps, 12, 10.0, 5.2)),
        hostage("h4", 13, along(wps, 13, 5.5, 6.8)),
        hostage("h5", 13, along(wps, 13, 5.5, -6.8)),
    ]
    props += gift_balloons("Lantern", [along(wps, 0, 4 + 3.5 * k, 3.4 if k % 2 else -3.4, 2.8 + 0.3 * (k % 2))
                                       for k in range(4)], ("BalloonYellow", "Balloon"))
    props += gift_balloons("Square Lantern", [along(wps, 6, 3 + 4 * k, 3.3, 3.0) for k in range(2)])
    props += gift_balloons("Alley Lantern", [along(wps, 10, 3 + 4 * k, 3.3, 2.9 + 0.2 * k) for k in range(3)],
                           ("BalloonYellow", "BalloonCyan"))
    level(NUMBER, wps, stages, props, enemies, "Level 22: the night market.", "night", power="burst")
