"""Level 23."""
from levelgen.lane import ARMED, BLUE, GRUNT, RIDER, along, crowds, gift_balloons, yaw
from levelgen.level import level
from levelgen.props import CHANDELIER_HEIGHT as HANG, flying_man, hostage, place
from levelgen.walls import door, wall

NUMBER = 23


def build():
    # The outer walls: a siege. Gate after gate, each wall thicker than the last, powder stores
    # inside the baileys, towers of blocks to bring down, prisoners in the yards and the armed
    # guard on every wall walk.
    wps = [(0, -70), (0, -54), (0, -36), (0, -18), (10, -4), (20, 10), (20, 28), (20, 46), (8, 58), (-4, 70),
           (-4, 88), (-4, 104), (8, 116), (20, 126), (36, 132), (52, 134)]
    fights = {
        # The outer gate (a wall) and its watch.
        1: [(ARMED, 6.4, -1.4), (ARMED, 6.8, 0.6), (BLUE, 6.2, 2.4), (ARMED, 7.4, -2.8), (GRUNT, 9.0, 1.4)],
        # The barbican's powder store.
        2: [(GRUNT, 7.0, -1.6), (BLUE, 7.4, 1.2), (ARMED, 9.4, 0), (GRUNT, 11.0, -3.0), (ARMED, 11.4, 3.0)],
        # Archers on balloons over the moat.
        3: [(RIDER, 9.4, -3.2), (RIDER, 10.4, 3.0), (ARMED, 7.0, -0.6), (ARMED, 7.6, 1.6), (ARMED, 9.2, 0.2)],
        # The outer bailey: a prisoner in the stocks among the guard.
        5: [(ARMED, 7.2, -1.4), (ARMED, 7.8, 1.4), (GRUNT, 9.2, 0), (BLUE, 6.6, 2.8), (GRUNT, 11.0, -2.6),
            (BLUE, 11.2, 2.4)],
        # The second wall, a prisoner chained below it.
        6: [(ARMED, 6.4, -1.4), (ARMED, 6.8, 0.6), (BLUE, 6.2, 2.4), (ARMED, 7.4, -2.8), (GRUNT, 8.8, 1.4)],
        # The great hall under its chandelier, the steward held by the hearth.
        8: [(GRUNT, 7.4, 0), (BLUE, 7.0, -1.9), (GRUNT, 7.2, 1.8), (ARMED, 10.0, -0.6), (ARMED, 10.6, 2.4),
            (RIDER, 11.4, -3.0)],
        # The armoury.
        9: [(ARMED, 7.0, -1.6), (ARMED, 7.6, 1.2), (ARMED, 9.4, -0.2), (BLUE, 11.0, -3.0), (GRUNT, 11.4, 3.0), (GRUNT, 8.6, 2.8)],
        # The keep wall, the thickest of all.
        10: [(ARMED, 6.4, -1.4), (ARMED, 6.8, 0.6), (ARMED, 6.2, 2.4), (GRUNT, 7.4, -2.8), (BLUE, 8.8, 1.4),
             (RIDER, 9.6, -0.4)],
        # The inner yard's powder kegs, a prisoner tied by the well.
        12: [(GRUNT, 7.0, -1.6), (ARMED, 7.6, 1.2), (ARMED, 9.4, -0.2), (BLUE, 11.0, -3.0), (GRUNT, 11.4, 3.0),
             (RIDER, 12.0, 0.4)],
        # The keep: the castellan's guard, a prisoner at the wall.
        13: [(ARMED, 7.2, -1.4), (ARMED, 7.8, 1.6), (ARMED, 9.4, 0), (BLUE, 6.6, 0.2), (ARMED, 10.6, -2.4),
             (GRUNT, 10.8, 2.2)],
    }
    enemies, stages = crowds(wps, fights)
    props = [
        wall("Outer Gate", *along(wps, 1, 7.8)[::2], 1, 7, yaw(wps, 1)),
        place("Barrel", "Powder Keg", along(wps, 2, 11.5, -7.2)),
        place("Tower", "Barbican Tower", along(wps, 2, 12.0, 5.0)),
        flying_man("fm1", 3, along(wps, 3, 5.0, 6.6, 1.5), ("Balloon", "BalloonYellow")),
        door("Bailey Gate", *along(wps, 4, 7.0)[::2], yaw(wps, 4)),
        hostage("h1", 5, along(wps, 5, 5.5, -6.8)),
        place("Tower", "Bailey Tower", along(wps, 5, 12.6, 5.2)),
        wall("Second Wall", *along(wps, 6, 7.8)[::2], 6, 8, yaw(wps, 6)),
        hostage("h4", 6, along(wps, 6, 5.5, -6.8)),
        door("Hall Door", *along(wps, 7, 7.0)[::2], yaw(wps, 7)),
        place("Chandelier", "Hall Chandelier", along(wps, 8, 7.3, 0, HANG)),
        place("Table", "Hall Table", along(wps, 8, 4.0, 4.6)),
        hostage("h5", 8, along(wps, 8, 5.5, -6.8)),
        place("PlainBarrel", "Armoury Cask", along(wps, 9, 5.0, -4.4)),
        flying_man("fm2", 9, along(wps, 9, 6.0, 6.8, 1.5), ("BalloonCyan", "BalloonYellow")),
        wall("Keep Wall", *along(wps, 10, 7.8)[::2], 10, 9, yaw(wps, 10)),
        door("Keep Door", *along(wps, 11, 7.0)[::2], yaw(wps, 11)),
        place("Barrel", "Powder Keg 2", along(wps, 12, 13.0, 7.4)),
        place("Tower", "Well Tower", along(wps, 12, 9.6, -5.2)),
        hostage("h2", 12, along(wps, 12, 5.5, 6.8)),
        hostage("h3", 13, along(wps, 13, 3.5, -7.5)),
        place("Chandelier", "Keep Chandelier", along(wps, 13, 7.3, 0.3, HANG)),
    ]
    props += gift_balloons("Banner Balloon", [along(wps, 0, 4 + 3.5 * k, 3.4 if k % 2 else -3.4, 2.8 + 0.3 * (k % 2))
                                              for k in range(4)], ("Balloon", "BalloonYellow"))
    props += gift_balloons("Moat Balloon", [along(wps, 4, 3 + 4 * k, -3.2, 3.0) for k in range(3)],
                           ("BalloonCyan", "Balloon"))
    props += gift_balloons("Yard Balloon", [along(wps, 11, 3 + 4 * k, 3.3, 2.9 + 0.2 * k) for k in range(3)],
                           ("BalloonYellow", "BalloonCyan"))
    level(NUMBER, wps, stages, props, enemies, "Level 23: the outer walls.", "fortress", power="burst")
