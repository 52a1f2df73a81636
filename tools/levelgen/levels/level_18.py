"""Level 18."""
from levelgen.lane import ARMED, BLUE, GRUNT, RIDER, along, crowds, gift_balloons, yaw
from levelgen.level import level
from levelgen.props import CHANDELIER_HEIGHT as HANG, flying_man, hostage, place
from levelgen.walls import door, wall

NUMBER = 18


def build():
    # The wharf at shift's end: down the long pier, where riders drift in over the water, through
    # the warehouse, then east along the quay between the container stacks, under the crane hooks
    # and past the fuel drums, to the harbour master's office where the last gang holds a sailor.
    wps = [(0, -70), (0, -54), (0, -36), (0, -18), (0, -2), (14, 10), (30, 14), (46, 14), (62, 14), (76, 24),
           (84, 40), (84, 58), (84, 74), (76, 90), (64, 102), (52, 110)]
    fights = {
        # The end of the pier: dockers round a stack of drums.
        1: [(GRUNT, 7.2, -1.2), (BLUE, 7.8, 1.4), (ARMED, 9.6, 0.2), (GRUNT, 10.4, -2.6)],
        # Riders in from the water with two armed men on the boards.
        2: [(RIDER, 9.5, -3.6), (RIDER, 10.5, 3.4), (ARMED, 7.0, -0.8), (ARMED, 7.6, 1.2)],
        # The warehouse wall, its gang in front of it.
        3: [(GRUNT, 6.4, -1.6), (BLUE, 6.8, 0.4), (ARMED, 6.2, 2.2), (GRUNT, 7.4, -3.0)],
        # Under the first crane hook.
        5: [(GRUNT, 7.6, 0), (BLUE, 7.0, -1.8), (ARMED, 7.2, 1.9), (ARMED, 10.0, -0.6), (BLUE, 10.6, 2.2)],
        # Between the containers, a sailor held to one side.
        6: [(ARMED, 7.4, -1.0), (GRUNT, 8.0, 1.2), (BLUE, 9.6, -2.6), (GRUNT, 10.2, 0.8), (ARMED, 11.4, 2.8)],
        # The gulls: riders all along the quay and armed men under them.
        8: [(RIDER, 9.0, -3.4), (RIDER, 11.0, 0.4), (RIDER, 12.0, 3.6), (ARMED, 7.0, -1.0), (ARMED, 7.6, 1.4),
            (GRUNT, 9.0, 2.6)],
        # The fuel drums: two in a chain, the crowd spread round them.
        9: [(GRUNT, 7.0, -1.6), (BLUE, 7.4, 1.0), (ARMED, 9.0, -0.2), (ARMED, 11.2, -2.8), (BLUE, 11.8, 2.6)],
        # The customs gate (a wall).
        10: [(ARMED, 6.6, -1.2), (GRUNT, 6.8, 1.0), (BLUE, 6.0, 2.6), (GRUNT, 7.2, -2.8), (ARMED, 8.6, 1.6)],
        # The second crane hook, a sailor tied by the bollards.
        12: [(GRUNT, 7.4, 0.2), (BLUE, 7.0, -1.8), (ARMED, 8.2, 1.9), (GRUNT, 10.4, -0.8), (RIDER, 11.0, 2.8)],
        # The harbour master's office.
        13: [(ARMED, 7.2, -1.4), (ARMED, 7.8, 1.6), (GRUNT, 9.4, 0), (BLUE, 6.6, 0.2), (ARMED, 10.6, -2.6),
             (RIDER, 11.2, 2.8)],
    }
    enemies, stages = crowds(wps, fights)
    props = [
        place("PlainBarrel", "Drum Stack", along(wps, 1, 8.6, -3.6)),
        place("Tower", "Crates", along(wps, 1, 11.0, 4.4)),
        wall("Warehouse Wall", *along(wps, 3, 7.8)[::2], 3, 7, yaw(wps, 3)),
        door("Warehouse Door", *along(wps, 4, 6.0)[::2], yaw(wps, 4)),
        place("Chandelier", "Crane Hook", along(wps, 5, 7.4, 0, HANG)),
        place("Tower", "Container Stack", along(wps, 6, 12.0, -4.8)),
        hostage("h1", 6, along(wps, 6, 5.5, 6.8)),
        # Two drums in a chain off to the side: they take the flank of the crowd, not all of it.
        place("Barrel", "Fuel Drum 1", along(wps, 9, 11.0, -7.2)),
        place("Barrel", "Fuel Drum 2", along(wps, 9, 15.5, -6.4)),
        wall("Customs Gate", *along(wps, 10, 7.8)[::2], 10, 8, yaw(wps, 10)),
        place("Chandelier", "Crane Hook 2", along(wps, 12, 7.4, -0.6, HANG)),
        hostage("h2", 12, along(wps, 12, 5.5, -6.8)),
        place("Tower", "Office Crates", along(wps, 13, 12.0, -4.6)),
        flying_man("fm1", 2, along(wps, 2, 5.0, -6.5, 1.5), ("BalloonCyan", "Balloon")),
        flying_man("fm2", 8, along(wps, 8, 5.0, 6.4, 1.5)),
    ]
    props += gift_balloons("Pier Balloon", [along(wps, 0, 4 + 3.5 * k, 3.4 if k % 2 else -3.4, 2.8 + 0.3 * (k % 2))
                                            for k in range(4)], ("BalloonCyan", "Balloon", "BalloonYellow"))
    props += gift_balloons("Quay Balloon", [along(wps, 7, 3 + 4 * k, -3.2, 3.0) for k in range(3)])
    props += gift_balloons("Mole Balloon", [along(wps, 11, 3 + 4 * k, 3.3, 2.8 + 0.2 * k) for k in range(3)],
                           ("BalloonYellow", "BalloonCyan"))
    level(NUMBER, wps, stages, props, enemies, "Level 18: the wharf.", "docks", power="burst")
