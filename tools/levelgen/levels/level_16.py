"""Level 16."""
from levelgen.lane import ARMED, BLUE, GRUNT, RIDER, along, crowds, gift_balloons, platform, yaw
from levelgen.level import level
from levelgen.props import CHANDELIER_HEIGHT as HANG, flying_man, hostage, place
from levelgen.walls import door, wall

NUMBER = 16


def build():
    # The market town on market day: in at the town gate, along the stalls of the high street,
    # round the fountain square, past the tavern, the powder merchant and the bakery, under the
    # cloth hall's gallery and round by the church to the town hall. Every idea so far comes back
    # once, in smaller crowds than the levels either side: a breather before the long levels.
    wps = [(0, -62), (0, -54), (0, -38), (0, -22), (8, -8), (20, 2), (36, 6), (52, 6), (64, 14), (70, 28), (70, 44),
           (70, 60), (62, 74), (50, 84), (36, 90), (20, 94), (4, 100), (-6, 112), (-6, 128), (-6, 144), (-6, 154)]
    fights = {
        # The toll barrier (a wall), two toll men before it and one with a crossbow behind.
        2: [(GRUNT, 8.0, -1.4), (BLUE, 8.4, 1.2), (ARMED, 13.4, 0.4)],
        # The high street's stalls: a gang among the tables.
        3: [(GRUNT, 7.6, -1.6), (BLUE, 8.0, 1.5), (ARMED, 10.2, 0), (GRUNT, 11.0, 2.8)],
        # The fountain square: riders over the water, a flying man rising from the basin.
        5: [(RIDER, 9.6, -3.0), (RIDER, 10.6, 3.0), (GRUNT, 8.0, 0.4), (BLUE, 8.4, -1.6)],
        # The tavern, its brawlers under the lamp.
        6: [(GRUNT, 7.6, 0), (BLUE, 7.2, -1.9), (GRUNT, 7.4, 1.8), (ARMED, 10.4, -0.6)],
        # The powder merchant's yard: two kegs side by side, the one setting off the other.
        8: [(GRUNT, 7.8, -1.6), (BLUE, 8.2, 1.4), (ARMED, 10.2, 0.2), (GRUNT, 11.6, -2.6)],
        # The bakery: the baker tied up by the ovens.
        9: [(ARMED, 7.8, -1.2), (GRUNT, 8.2, 1.4), (BLUE, 10.0, 0), (GRUNT, 11.4, -2.6)],
        # The cloth hall: two up on the gallery, two in the arcade below.
        11: [(ARMED, 9.0, -4.6, 1.4), (ARMED, 9.4, 4.6, 1.4), (GRUNT, 8.0, -0.8), (BLUE, 8.4, 1.0)],
        # The churchyard: crossbowmen at the far end of the lane, a gate before them.
        13: [(ARMED, 12.0, -1.6), (ARMED, 12.6, 1.8), (GRUNT, 8.4, 0.2), (BLUE, 9.0, -2.6)],
        # The guild hall under its chandelier, a clerk held among the gang.
        15: [(GRUNT, 7.6, 0), (BLUE, 7.2, -1.9), (GRUNT, 7.4, 1.8), (ARMED, 10.4, -0.6), (ARMED, 10.8, 2.4)],
        # The town hall's steps: its doors barred (a wall), the gang's last men before them, the
        # mayor held to one side.
        18: [(ARMED, 8.0, -1.4), (GRUNT, 8.4, 0.8), (BLUE, 7.8, 2.5)],
    }
    enemies, stages = crowds(wps, fights)
    props = [
        wall("Toll Barrier", *along(wps, 2, 11.0)[::2], 2, 2, yaw(wps, 2)),
        place("Table", "Fruit Stall", along(wps, 3, 5.0, -4.6)),
        place("Table", "Cheese Stall", along(wps, 3, 7.0, 4.8)),
        place("Sign", "Market Banner", along(wps, 3, 3.0, 0, 4.4), [0, yaw(wps, 3), 0]),
        place("GiftBox", "Prize Hamper", along(wps, 4, 6.0, 3.8)),
        flying_man("fm1", 5, along(wps, 5, 5.0, -6.6, 1.5), ("BalloonCyan", "Balloon")),
        door("Tavern Door", *along(wps, 5, 13.5)[::2], yaw(wps, 5)),
        place("Chandelier", "Tavern Lamp", along(wps, 6, 7.5, 0, HANG)),
        place("Barrel", "Powder Keg", along(wps, 8, 9.0, -0.6)),
        place("Barrel", "Powder Keg 2", along(wps, 8, 10.2, 1.4)),
        place("Tower", "Keg Stack", along(wps, 8, 12.6, -5.0)),
        hostage("h1", 9, along(wps, 9, 5.5, 6.8)),
        place("PlainBarrel", "Flour Barrel", along(wps, 9, 4.0, -4.4)),
        flying_man("fm2", 10, along(wps, 10, 6.0, 6.6, 1.5), ("BalloonYellow", "Balloon", "BalloonCyan")),
        platform("Gallery L", along(wps, 11, 9.0, -4.6), [2.4, 1.4, 2.6], "Wall"),
        platform("Gallery R", along(wps, 11, 9.4, 4.6), [2.4, 1.4, 2.6], "Wall"),
        # Passed on the way in, so that it stands open behind the rig when the churchyard fight starts.
        door("Churchyard Gate", *along(wps, 12, 8.0)[::2], yaw(wps, 12)),
        door("Guild Door", *along(wps, 14, 7.0)[::2], yaw(wps, 14)),
        place("Chandelier", "Guild Chandelier", along(wps, 15, 7.5, 0, HANG)),
        hostage("h2", 15, along(wps, 15, 5.5, -6.8)),
        wall("Town Hall Doors", *along(wps, 18, 11.5)[::2], 18, 3, yaw(wps, 18)),
        hostage("h3", 18, along(wps, 18, 5.5, 6.8)),
    ]
    props += gift_balloons("Bunting Balloon", [along(wps, 0, 4 + 3.5 * k, 3.4 if k % 2 else -3.4, 2.8 + 0.3 * (k % 2))
                                               for k in range(4)])
    props += gift_balloons("Square Balloon", [along(wps, 7, 3 + 4 * k, -3.3, 3.0) for k in range(3)],
                           ("BalloonCyan", "BalloonYellow"))
    props += gift_balloons("Church Balloon", [along(wps, 17, 3 + 4 * k, 3.3, 2.9 + 0.2 * k) for k in range(3)],
                           ("BalloonYellow", "Balloon"))
    level(NUMBER, wps, stages, props, enemies, "Level 16: the market town.", "village", power="multi")
