"""Level 11."""
from levelgen.level import level
from levelgen.lane import along, balloon_row, crowds, platform, yaw
from levelgen.walls import door, wall

NUMBER = 11

G, U, A = "EnemyGrunt", "EnemyBlue", "EnemyArmed"


def build():
    # Over the roofs: the rig runs the flat roofs of a block, round its corners, and gangs hold
    # the way in front of parapet walls that stop the rig until they are shot down. Some wait in
    # front of their wall, some behind it, some up on the roof-top plant rooms.
    wps = [(0, 0), (0, 20), (0, 40), (0, 60), (6, 74), (20, 80), (40, 80), (60, 80), (74, 86), (80, 100),
           (80, 120), (74, 134), (60, 140), (40, 140), (20, 140), (0, 140), (-14, 134), (-20, 120), (-20, 100),
           (-20, 80), (-34, 66), (-50, 60), (-70, 60)]
    enemies, stages = crowds(wps, {
        1: [(G, 8, -1.5, 0), (U, 8.5, 1.5, 0), (G, 10.5, 0, 0)],
        3: [(G, 7, -2.5, 0), (U, 7.5, 2.5, 0), (A, 10, 0, 0)],
        # Behind the parapet: the wall first, then who stood behind it.
        6: [(G, 13, -1.5, 0), (U, 13.5, 1.6, 0), (G, 15, 0, 0), (A, 6, 5, 0)],
        9: [(G, 6, -5, 0), (U, 8, 5, 0), (A, 9, -1, 0), (G, 11, 1.5, 0)],
        # Two up on the plant rooms either side, three on the roof between them.
        12: [(G, 8, -4.5, 1.8), (U, 8, 4.5, 1.8), (G, 9, -1.2, 0), (U, 9.5, 1.2, 0), (A, 12, 0, 0)],
        14: [(A, 8, -2, 0), (G, 9, 2, 0), (U, 11, 0, 0)],
        16: [(G, 5, 5, 0), (G, 8, -3, 0), (U, 10, 2, 0), (A, 13, -0.5, 0)],
        18: [(G, 8, -1.5, 0), (U, 8, 1.5, 0), (A, 10, 0, 0), (G, 13.5, -1, 0), (U, 13.5, 1.5, 0)],
        20: [(A, 8, -2.5, 0), (A, 8.5, 2.5, 0), (G, 11, 0, 0), (U, 12, -3, 0)],
    })
    props = [
        platform("Plant Room L", along(wps, 12, 8, -4.5), [2.6, 1.8, 2.6], "Wall"),
        platform("Plant Room R", along(wps, 12, 8, 4.5), [2.6, 1.8, 2.6], "Wall"),
        platform("Chimney 1", along(wps, 2, 5, 4), [0.8, 1.6, 0.8], "Roof"),
        platform("Chimney 2", along(wps, 10, 4, -4), [0.8, 1.6, 0.8], "Roof"),
        platform("Chimney 3", along(wps, 17, 6, 4.2), [0.8, 1.6, 0.8], "Roof"),
    ]
    # Parapets across the roof, each holding the rig at its stop; a stair-head door between two.
    for name, stop, fwd, hits in [("Wall 1", 3, 11.5, 3), ("Wall 2", 6, 11, 4), ("Wall 3", 12, 13, 4),
                                  ("Wall 4", 16, 14, 5), ("Wall 5", 18, 11.5, 5), ("Wall 6", 20, 13.5, 6)]:
        x, _, z = along(wps, stop, fwd)
        props.append(wall(name, x, z, stop, hits, yaw(wps, stop)))
    for name, stop, fwd in [("Door 1", 8, 8), ("Door 2", 15, 6)]:
        x, _, z = along(wps, stop, fwd)
        props.append(door(name, x, z, yaw(wps, stop)))
    props += balloon_row(wps, "Balloon A", 7, 4, 4.5, [2.8, 3.3, 3.0], ["Balloon", "BalloonYellow", "BalloonCyan"])
    props += balloon_row(wps, "Balloon B", 17, 2, -4.5, [3.0, 2.7], ["BalloonCyan", "Balloon"])
    level(NUMBER, wps, stages, props, enemies, "Level 11: over the roofs.", "rooftops")
