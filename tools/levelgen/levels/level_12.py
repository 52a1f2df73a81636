"""Level 12."""
from levelgen.level import level
from levelgen.lane import along, balloon_row, crowds, platform, yaw
from levelgen.props import place
from levelgen.walls import wall

NUMBER = 12

G, U, A = "EnemyGrunt", "EnemyBlue", "EnemyArmed"


def build():
    # The powder roofs: armed gangs guard the fireworks makers' roofs, stacks of powder barrels
    # among them. A shot at a barrel takes the crowd round it; a careless gang stands beside two
    # barrels in a row, and one blast sets off the next. Down a long roof, round a hairpin, down
    # and round again.
    wps = [(0, -66), (0, -44), (0, -22), (0, 0), (0, 22), (0, 44), (0, 66), (0, 88), (0, 110), (10, 128), (28, 138),
           (48, 138), (62, 126), (66, 108), (66, 86), (66, 64), (66, 42), (66, 20), (76, 4), (94, 0), (104, 14), (104, 36), (104, 58),
           (104, 80), (104, 102), (104, 122), (104, 142)]
    enemies, stages = crowds(wps, {
        2: [(G, 8, -1.5, 0), (U, 8.5, 1.5, 0), (A, 11, 0, 0)],                  # the lookouts
        4: [(A, 9, -1.4, 0), (A, 9.5, 1.4, 0), (G, 13, 0, 0)],
        6: [(G, 9, -2, 0), (A, 10.5, 0, 0), (U, 9.2, 2, 0)],                  # round barrel 1
        8: [(A, 7, -4, 0), (A, 8, 4, 0), (G, 11, 0.5, 0), (U, 14, -2, 0), (A, 4, -6, 0)],
        11: [(G, 8.5, -1.8, 0), (U, 9, 0.6, 0), (A, 10.5, -0.5, 0), (G, 11.5, 2.5, 0)],  # the chain of two
        13: [(A, 6, -5, 0), (A, 9, 1.5, 0), (U, 12, -2, 0), (G, 5, 5.5, 0)],
        15: [(G, 9, -2.4, 0), (U, 9.5, 2.2, 0), (A, 11, 0, 0), (A, 13, -3, 1.6)],       # one on the shed roof
        17: [(A, 8, -3, 0), (G, 8.5, 3, 0), (A, 12, 0, 0), (U, 13, 2.5, 0), (A, 5, -6, 0)],
        20: [(A, 5, 5.5, 0), (A, 9, -2.5, 0), (G, 10, 1.5, 0), (U, 12, 0, 0)],
        22: [(G, 8.5, 1.6, 0), (A, 9.5, -0.4, 0), (U, 10.5, 2.2, 0), (A, 12, -2.5, 0)],   # the second chain
        24: [(A, 9, -2.6, 0), (G, 9, 0, 0), (A, 9.5, 2.6, 0), (U, 11.5, -1.2, 0), (A, 12, 1.4, 0)],
    })
    props = [
        place("Barrel", "Barrel 1", along(wps, 6, 9.6, 0)),
        place("Barrel", "Barrel 2", along(wps, 11, 9.6, -0.4)),
        place("Barrel", "Barrel 3", along(wps, 11, 11.6, 1.3)),   # in reach of the last: the chain
        place("Barrel", "Barrel 4", along(wps, 15, 10, -0.2)),
        place("Barrel", "Barrel 10", along(wps, 22, 9.4, 0.6)),
        place("Barrel", "Barrel 11", along(wps, 22, 11.4, -1.2)),
        place("Barrel", "Barrel 5", along(wps, 24, 10.5, 1.3)),
        place("Barrel", "Barrel 6", along(wps, 24, 10.2, -1.3)),
        place("PlainBarrel", "Barrel 7", along(wps, 8, 6, -5.5)),
        place("PlainBarrel", "Barrel 8", along(wps, 17, 4, 4.5)),
        place("PlainBarrel", "Barrel 9", along(wps, 20, 11, -5)),
        place("Tower", "Tower 1", along(wps, 6, 12, 4)),
        place("Tower", "Tower 2", along(wps, 13, 11, -5)),
        place("Tower", "Tower 3", along(wps, 24, 13, 4.6)),
        platform("Shed", along(wps, 15, 13, -3), [2.4, 1.6, 2.4], "Wall"),
        platform("Chimney 1", along(wps, 5, 5, -4), [0.8, 1.6, 0.8], "Roof"),
        platform("Chimney 2", along(wps, 19, 4, 4), [0.8, 1.6, 0.8], "Roof"),
    ]
    # Three parapets hold the rig where the gangs are thickest, until they are shot down.
    for name, stop, fwd, hits in [("Wall 1", 8, 16, 5), ("Wall 2", 13, 14, 5), ("Wall 3", 17, 14.5, 6)]:
        x, _, z = along(wps, stop, fwd)
        props.append(wall(name, x, z, stop, hits, yaw(wps, stop)))
    props += balloon_row(wps, "Balloon A", 9, 4, -4.5, [2.8, 3.3, 3.0], ["Balloon", "BalloonYellow", "BalloonCyan"])
    props += balloon_row(wps, "Balloon B", 18, 2, 4.5, [3.0, 2.7, 3.2], ["BalloonCyan", "Balloon"])
    level(NUMBER, wps, stages, props, enemies, "Level 12: the powder roofs.", "rooftops")
