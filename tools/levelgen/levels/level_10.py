"""Level 10."""
from levelgen.level import level
from levelgen.lane import along, balloon_row, crowds, platform, yaw
from levelgen.walls import door, wall

NUMBER = 10

G, U, A, B, K = "EnemyGrunt", "EnemyBlue", "EnemyArmed", "EnemyBalloon", "EnemyBoss"
RIDE = 2.4


def build():
    # The dockmaster's yard: the harbour gangs of the last levels (groups, armed hands, riders
    # over the cargo) stop after stop along a zigzag of quays, and at the end of the container
    # row the dockmaster himself, a boss, with his two mates. Winning offers a new gun.
    wps = [(0, 0), (0, 22), (-14, 40), (-14, 62), (0, 80), (0, 100), (16, 116), (36, 122), (56, 118), (70, 104),
           (70, 82), (70, 60), (70, 38), (70, 16), (56, 2), (38, 2), (26, 14), (26, 34), (26, 54), (26, 74), (26, 94)]
    enemies, stages = crowds(wps, {
        1: [(G, 8, -1.2, 0), (U, 9, 1.4, 0), (G, 12, 0.2, 0)],
        3: [(G, 8, -2.5, 0), (U, 8.5, 2.2, 0), (A, 11, 0, 0)],
        5: [(B, 7, -3.5, RIDE), (B, 9, 3.0, 3.0), (G, 10, 0, 0), (U, 12, -2, 0)],
        # Behind the cargo: two on top of the crate stacks, two between them.
        7: [(G, 9, -3.6, 1.6), (U, 9, 3.6, 1.6), (G, 11, -0.8, 0), (A, 12, 1.2, 0)],
        9: [(A, 8, -2, 0), (A, 10, 2.5, 0), (B, 6, 5, 3.0), (G, 12, 0, 0)],
        11: [(G, 6, -4, 0), (U, 8, 4, 0), (A, 10, -1.5, 0), (B, 12, 1.5, 3.2)],
        13: [(G, 4, -6, 0), (U, 5, 6, 0), (A, 9, 0, 0), (G, 13, 1, 0)],
        15: [(B, 6, -4, 3.0), (A, 9, 1.5, 0), (U, 10, -1.5, 0)],
        # The dockmaster, out of leaping reach of the stop until he walks in, and his mates.
        18: [(K, 12, 0, 0), (G, 7.5, -2.4, 0), (A, 8, 2.6, 0)],
    })
    props = [
        platform("Crate Stack 1", along(wps, 7, 9, -3.6), [2.0, 1.6, 2.0]),
        platform("Crate Stack 2", along(wps, 7, 9, 3.6), [2.0, 1.6, 2.0]),
        platform("Container 1", along(wps, 11, 3, -5.5), [2.4, 2.6, 6.0], "HouseBlue"),
        platform("Container 2", along(wps, 13, 11, 5.5), [2.4, 2.6, 6.0], "HousePink"),
        platform("Container 3", along(wps, 18, 4, -5.5), [2.4, 2.6, 6.0], "HouseYellow"),
        platform("Container 4", along(wps, 18, 4, 5.5), [2.4, 2.6, 6.0], "HouseBlue"),
        platform("Bollard 1", along(wps, 2, 4, 3.5), [0.5, 0.8, 0.5], "Metal"),
        platform("Bollard 2", along(wps, 8, 4, -3.5), [0.5, 0.8, 0.5], "Metal"),
    ]
    # Cargo walls across the quay hold the rig at two stops until they are shot down; a gate on
    # the way to the far quay.
    for name, stop, fwd, hits in [("Wall 1", 3, 12.5, 6), ("Wall 2", 11, 13.5, 8), ("Wall 3", 18, 15, 5)]:
        x, _, z = along(wps, stop, fwd)
        props.append(wall(name, x, z, stop, hits, yaw(wps, stop)))
    x, _, z = along(wps, 12, 11)
    props.append(door("Gate", x, z, yaw(wps, 12)))
    props += balloon_row(wps, "Balloon A", 4, 6, 4, [2.8, 3.3, 3.0], ["Balloon", "BalloonYellow", "BalloonCyan"])
    props += balloon_row(wps, "Balloon B", 14, 3, -4, [3.0, 2.7, 3.2], ["BalloonCyan", "Balloon"])
    level(NUMBER, wps, stages, props, enemies, "Level 10: the dockmaster.", "docks", boss=True)
