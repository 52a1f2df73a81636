"""Level 17."""
from levelgen.lane import ARMED, BLUE, GRUNT, RIDER, along, crowds, gift_balloons, yaw
from levelgen.level import level
from levelgen.props import CHANDELIER_HEIGHT as HANG, flying_man, hostage, place
from levelgen.walls import door, wall

NUMBER = 17


def build():
    # The harvest: out through the pumpkin field, into the big barn under its lamp, across the
    # hay yard and through the barn door to a fenced paddock where a farmhand is held, past the
    # silo and the orchard, and round the tractor shed to the farm house, where the whole gang
    # waits with a second farmhand. Groups everywhere, riders over the yard and the orchard.
    wps = [(0, -60), (0, -44), (0, -26), (8, -12), (18, 2), (18, 20), (18, 36), (8, 50), (0, 64), (0, 82), (0, 98),
           (-10, 112), (-24, 126), (-40, 134), (-56, 138), (-72, 138), (-86, 138)]
    fights = {
        # The pickers at the edge of the field.
        1: [(GRUNT, 7.5, -1.6), (BLUE, 8.2, 1.4), (GRUNT, 9.5, 0)],
        # The pumpkin field.
        2: [(GRUNT, 7.0, -2.0), (ARMED, 8.5, 0.4), (BLUE, 7.4, 2.2), (GRUNT, 10.5, -0.6)],
        # The barn: a gang under the lamp.
        4: [(ARMED, 8.0, 0), (GRUNT, 7.0, -1.8), (BLUE, 7.2, 1.9), (GRUNT, 10.0, 2.8), (BLUE, 10.4, -2.6)],
        # The hay yard, riders drifting over it.
        5: [(RIDER, 9.0, -2.4), (RIDER, 10.0, 2.6), (ARMED, 7.5, 0.6), (BLUE, 8.0, -1.2)],
        # The paddock fence (a wall), its guards in front and the farmhand to one side.
        7: [(ARMED, 6.8, -1.0), (GRUNT, 7.2, 1.3), (GRUNT, 6.5, 2.6)],
        # Round the silo's fuel barrel.
        8: [(GRUNT, 7.0, -1.5), (BLUE, 7.6, 1.2), (ARMED, 9.5, 0.2), (GRUNT, 11.0, -3.0), (BLUE, 11.5, 3.2)],
        # The orchard: riders among the trees and a gang below the lantern.
        10: [(RIDER, 10.0, -3.2), (RIDER, 11.0, 3.0), (GRUNT, 7.0, -0.8), (ARMED, 8.2, 1.0), (BLUE, 9.0, -2.2),
             (GRUNT, 7.6, 2.4)],
        # The tractor shed.
        11: [(ARMED, 7.5, -1.2), (ARMED, 8.0, 1.5), (GRUNT, 9.8, 0), (BLUE, 6.8, 2.8)],
        # The yard gate (a wall), its guards in front.
        12: [(GRUNT, 6.6, -1.4), (ARMED, 7.0, 0.8), (BLUE, 6.2, 2.4), (GRUNT, 7.4, -2.8)],
        # The farm house: the whole gang, a farmhand tied up among them.
        14: [(ARMED, 7.2, -1.4), (ARMED, 8.0, 1.6), (GRUNT, 9.5, 0), (BLUE, 6.8, 0.2), (GRUNT, 10.5, -2.6),
             (RIDER, 11.0, 2.8)],
    }
    enemies, stages = crowds(wps, fights)
    props = [
        place("Chandelier", "Barn Lamp", along(wps, 4, 7.4, 0, HANG)),
        place("Chandelier", "Orchard Lantern", along(wps, 10, 8.0, 0.4, HANG)),
        door("Barn Door", *along(wps, 6, 7.0)[::2], yaw(wps, 6)),
        wall("Paddock Fence", *along(wps, 7, 8.2)[::2], 7, 3, yaw(wps, 7)),
        hostage("h1", 7, along(wps, 7, 7.0, -6.2)),
        # The silo's fuel: a blast here takes the nearest of the crowd, not the ones at the back.
        place("Barrel", "Fuel Barrel", along(wps, 8, 7.4, -0.2)),
        place("PlainBarrel", "Water Barrel", along(wps, 8, 4.0, 4.0)),
        place("Tower", "Hay Stack", along(wps, 5, 11.5, -5.0)),
        place("Tower", "Hay Stack 2", along(wps, 10, 12.5, 5.2)),
        place("Tower", "Tractor Tyres", along(wps, 11, 11.0, -4.6)),
        wall("Yard Gate", *along(wps, 12, 8.0)[::2], 12, 4, yaw(wps, 12)),
        flying_man("fm1", 5, along(wps, 5, 6.0, 6.5, 1.5)),
        flying_man("fm2", 10, along(wps, 10, 6.0, -6.0, 1.5), ("BalloonCyan", "BalloonYellow")),
        hostage("h2", 14, along(wps, 14, 9.0, 5.8)),
        place("GiftBox", "Harvest Gift", along(wps, 9, 6.0, 3.6)),
    ]
    props += gift_balloons("Pumpkin Balloon", [along(wps, 1, 3 + 3 * k, -3.4 if k % 2 else 3.4, 2.8 + 0.3 * (k % 2))
                                               for k in range(4)])
    props += gift_balloons("Yard Balloon", [along(wps, 3, 3 + 4 * k, 3.2, 3.0) for k in range(3)],
                           ("BalloonCyan", "Balloon"))
    props += gift_balloons("Lane Balloon", [along(wps, 9, 4 + 4 * k, -3.3, 2.9 + 0.2 * k) for k in range(3)],
                           ("BalloonYellow", "BalloonCyan"))
    level(NUMBER, wps, stages, props, enemies, "Level 17: the harvest.", "farm", power="burst")
