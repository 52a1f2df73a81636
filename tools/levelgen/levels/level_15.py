"""Level 15."""
from levelgen.lane import ARMED, BLUE, BOSS, GRUNT, RIDER, along, crowds, gift_balloons, platform, yaw
from levelgen.level import level
from levelgen.props import CHANDELIER_HEIGHT as HANG, flying_man, hostage, place
from levelgen.walls import door, wall

NUMBER = 15


def build():
    # The castle keep: up the barbican road to the gatehouse, over the moat and through the outer
    # gate into the ward, past the barracks, the tilt yard and the stables, through the inner
    # curtain and the armoury to the keep's door, up through the great hall and the stair, and
    # through the last gate into the lord's court, where the lord himself waits with his guard.
    # The track ends facing +Z, so the setting's keep on the skyline stands straight ahead at the
    # end. Winning offers a new gun.
    wps = [(0, -80), (0, -64), (0, -48), (0, -32), (8, -18), (16, -4), (16, 12), (16, 28), (8, 42), (0, 56),
           (0, 72), (-8, 86), (-8, 102), (-8, 118), (-8, 134), (-8, 150), (-8, 166)]
    fights = {
        # The watch on the barbican road.
        1: [(GRUNT, 7.6, -1.5), (BLUE, 8.1, 1.3), (ARMED, 10.0, 0), (GRUNT, 10.6, -2.8)],
        # The gatehouse: its portcullis (a wall) and the guard before it, far enough out that the
        # rig has a moment before they reach it.
        2: [(ARMED, 8.2, -1.3), (GRUNT, 8.6, 0.8), (BLUE, 8.0, 2.6), (ARMED, 9.2, -2.9)],
        # Archers on balloons over the moat, and a guard on the drawbridge.
        3: [(RIDER, 9.4, -3.0), (RIDER, 10.4, 3.0), (ARMED, 8.0, 0.4), (BLUE, 8.4, -1.4), (GRUNT, 10.8, 0.6)],
        # The barracks: the garrison turned out round a powder keg.
        5: [(GRUNT, 7.2, -1.6), (BLUE, 7.6, 1.4), (ARMED, 9.6, 0), (GRUNT, 10.8, -2.9), (BLUE, 11.2, 2.9)],
        # The tilt yard: riders over the lists, squires below.
        6: [(RIDER, 9.6, -3.2), (RIDER, 10.6, 2.8), (GRUNT, 7.6, -0.6), (BLUE, 8.0, 1.6), (ARMED, 10.4, 0.2)],
        # The stables: a squire tied to a post among the grooms.
        7: [(ARMED, 7.6, -1.2), (GRUNT, 8.0, 1.4), (BLUE, 9.6, 0), (GRUNT, 7.2, 2.8), (ARMED, 11.2, -2.4)],
        # The inner curtain (a wall), its guard before it.
        8: [(ARMED, 8.0, -1.4), (ARMED, 8.4, 0.7), (BLUE, 7.8, 2.5), (GRUNT, 9.0, -2.8), (RIDER, 10.0, 1.8)],
        # The armoury.
        9: [(ARMED, 7.4, -1.6), (ARMED, 8.0, 1.3), (GRUNT, 9.6, -0.2), (BLUE, 11.0, 2.8), (RIDER, 11.4, -3.0)],
        # The keep's steps: its door guard.
        10: [(ARMED, 8.0, -1.8), (GRUNT, 8.4, 1.2), (BLUE, 9.8, -0.2), (ARMED, 11.0, 2.6)],
        # The great hall under its chandelier, the steward held by the hearth.
        11: [(GRUNT, 7.4, 0), (BLUE, 7.0, -1.9), (GRUNT, 7.2, 1.8), (ARMED, 10.2, -0.6), (ARMED, 10.6, 2.4),
             (BLUE, 11.4, -2.8)],
        # The stair: crossbowmen up on the landings either side, the stair guard between them.
        12: [(ARMED, 9.0, -4.6, 1.2), (ARMED, 9.4, 4.6, 1.2), (GRUNT, 8.0, -0.8), (BLUE, 8.4, 1.0)],
        # The lord's court: his guard in a ring before the last wall, the court's lanterns over
        # them, and the lord and his two bodyguards behind it, out of leaping reach of the stop until the wall is down.
        14: [(BOSS, 14.0, 0), (ARMED, 13.6, -2.6), (ARMED, 13.8, 2.6), (ARMED, 7.4, -2.2), (ARMED, 7.8, 2.2), (GRUNT, 8.6, -3.8), (BLUE, 8.8, 3.8),
             (ARMED, 7.0, 0)],
    }
    enemies, stages = crowds(wps, fights)
    props = [
        wall("Portcullis", *along(wps, 2, 11.0)[::2], 2, 8, yaw(wps, 2)),
        flying_man("fm1", 3, along(wps, 3, 5.0, 6.6, 1.5), ("Balloon", "BalloonYellow")),
        door("Outer Gate", *along(wps, 4, 7.0)[::2], yaw(wps, 4)),
        # A blast here takes the middle of the garrison, not the two at the back.
        place("Barrel", "Powder Keg", along(wps, 5, 8.6, -0.3)),
        place("Tower", "Barracks Stores", along(wps, 5, 12.0, 5.0)),
        flying_man("fm2", 6, along(wps, 6, 5.0, -6.8, 1.5), ("BalloonCyan", "Balloon")),
        hostage("h1", 7, along(wps, 7, 5.5, -6.8)),
        place("PlainBarrel", "Trough Barrel", along(wps, 7, 4.0, 4.4)),
        wall("Inner Curtain", *along(wps, 8, 11.5)[::2], 8, 10, yaw(wps, 8)),
        flying_man("fm3", 9, along(wps, 9, 6.0, 6.8, 1.5), ("BalloonCyan", "BalloonYellow")),
        place("Tower", "Armoury Racks", along(wps, 9, 12.4, -5.0)),
        door("Keep Door", *along(wps, 10, 13.0)[::2], yaw(wps, 10)),
        place("Chandelier", "Hall Chandelier", along(wps, 11, 7.3, 0, HANG)),
        place("Table", "High Table", along(wps, 11, 4.0, 4.6)),
        hostage("h2", 11, along(wps, 11, 5.5, -6.8)),
        platform("Landing L", along(wps, 12, 9.0, -4.6), [2.4, 1.2, 2.4], "Wall"),
        platform("Landing R", along(wps, 12, 9.4, 4.6), [2.4, 1.2, 2.4], "Wall"),
        door("Court Gate", *along(wps, 13, 7.0)[::2], yaw(wps, 13)),
        wall("Lord's Wall", *along(wps, 14, 11.5)[::2], 14, 9, yaw(wps, 14)),
        # Turned about, so that its gantry post stands at the left edge of the court and not in
        # the middle of the road.
        place("Chandelier", "Court Lantern", along(wps, 14, 7.2, -2.2, HANG), [0, yaw(wps, 14) + 180, 0]),
        place("Chandelier", "Court Lantern 2", along(wps, 14, 7.6, 2.2, HANG)),
    ]
    props += gift_balloons("Banner Balloon", [along(wps, 0, 4 + 3.5 * k, 3.4 if k % 2 else -3.4, 2.8 + 0.3 * (k % 2))
                                              for k in range(4)], ("Balloon", "BalloonYellow"))
    props += gift_balloons("Ward Balloon", [along(wps, 4, 3 + 4 * k, -3.2, 3.0) for k in range(3)],
                           ("BalloonCyan", "Balloon"))
    props += gift_balloons("Stair Balloon", [along(wps, 13, 3 + 4 * k, 3.3, 2.9 + 0.2 * k) for k in range(3)],
                           ("BalloonYellow", "BalloonCyan"))
    level(NUMBER, wps, stages, props, enemies, "Level 15: the castle keep.", "fortress", boss=True)
