"""Level 13."""
from scenegen import mr, obj

from levelgen.lane import ARMED, BLUE, GRUNT, Fights, platform, stations, through
from levelgen.level import level

NUMBER = 13

ICE_ACROSS = 17   # the ice sheet's width: it keeps within the lane, clear of the shore's dressing


def build():
    # The frozen lake: down the shore, out across the open ice and round to the fishing camp on
    # the far side. Out on the ice there is nothing to hide behind, and the armed men stand off
    # far and wide: the rig must pick them off as they come in from every side, not wait for
    # them to bunch up. Their camp is walled with ice blocks.
    wps = through([(0, -70), (0, 40), (28, 68), (120, 68), (148, 40), (148, -88)])
    f = Fights(wps)
    # The shore: a few men by the road, one armed.
    f.group(1, [(GRUNT, -1.4, 8), (BLUE, 1.4, 8.5), (ARMED, 0, 11)])
    # The edge of the ice: two armed men stand back and wait.
    f.group(3, [(GRUNT, 0, 9), (ARMED, -3, 13), (ARMED, 3, 13.5)])
    # Out on the ice they spread wide.
    f.group(5, [(BLUE, -1.5, 9), (ARMED, -5.5, 12), (ARMED, 5.5, 12.5), (ARMED, 0, 14.5)])
    f.prop("PlainBarrel", "Bait Barrel", 5, 4.2, 5)
    # The first fishing hut, a lookout on its roof.
    f.group(7, [(GRUNT, -2, 8), (ARMED, 2, 9), (BLUE, -4.5, 13)])
    f.foe(ARMED, 7, 5, 12, 2.0)
    f.props.append(platform("Fishing Hut 1", f.at(7, 5, 12), [2.2, 2.0, 2.2], "Wood"))
    f.group(9, [(BLUE, 0, 13), (ARMED, -5, 12), (ARMED, 5, 12.5)])
    f.balloons("Gifts A", 8, -4.5, 3, 2.4, [2.8, 3.2, 2.9], ["BalloonCyan", "Balloon", "BalloonYellow"])
    # The middle of the lake, wide open: armed men all round, the far ones last to arrive.
    f.group(10, [(GRUNT, 0, 9), (ARMED, -6, 11), (ARMED, 6, 11.5), (ARMED, -2, 16.5), (ARMED, 2.5, 17)])
    f.group(12, [(BLUE, -1.5, 8.5), (GRUNT, 1.5, 9), (ARMED, -4, 14), (ARMED, 4, 14), (ARMED, 0, 18.5)])
    f.balloons("Gifts B", 13, 4.5, 2, 2.4, [3.0, 2.7, 3.2], ["Balloon", "BalloonCyan", "BalloonYellow"])
    f.group(14, [(BLUE, 0, 10), (ARMED, -6.5, 12), (ARMED, 6.5, 12.5), (ARMED, -3, 17.5), (ARMED, 3, 18)])
    # The far shore: men off the sledges.
    f.group(16, [(GRUNT, -1.5, 8), (BLUE, 1.5, 8), (ARMED, -5, 12), (ARMED, 5, 12.5)])
    f.group(17, [(GRUNT, 0, 9), (ARMED, -4, 13), (ARMED, 4, 13.5)])
    f.props.append(platform("Sledge", f.at(16, -5.5, 6), [1.2, 0.5, 2.6], "Wood"))
    f.group(19, [(GRUNT, -1.5, 8.5), (BLUE, 1.5, 9), (ARMED, -5.5, 13), (ARMED, 5.5, 13.5), (ARMED, 0, 15)])
    f.props.append(platform("Fishing Hut 2", f.at(19, -6.5, 16), [2.2, 2.0, 2.2], "Wood"))
    # The camp's ice wall: two in front of it, three behind.
    f.wall("Ice Wall", 22, 11, 4)
    f.group(22, [(ARMED, -1.5, 8), (ARMED, 1.5, 8.5), (GRUNT, 0, 13), (ARMED, -3, 14), (ARMED, 3, 14.5)])
    # The camp itself, round its fuel drum.
    f.group(25, [(ARMED, -2, 9), (ARMED, 2, 9.5), (BLUE, 0, 11), (ARMED, -5, 13), (ARMED, 5, 13), (GRUNT, 0, 15)])
    f.prop("Barrel", "Fuel Drum", 25, 0.4, 12.6)
    f.props.append(platform("Camp Hut", f.at(25, 6.5, 17), [2.4, 2.2, 2.4], "Wood"))
    # The lake: clear ice under the lane from the shore to the far side, just below the road (the
    # snow round it is the setting's own). No collider: the ground under it is what bodies land on.
    f.props.append(obj("Lake", children=[
        obj(f"Ice {k}", [x, 0.005, z], None, [ICE_ACROSS, 0.01, ICE_ACROSS], [mr("cylinder", "Ice", castShadows=False)])
        for k, (x, z) in enumerate(stations(wps, 4, 23, 6))]))
    level(NUMBER, wps, f.stages, f.props, f.enemies, "Level 13: the frozen lake.", "snow")
