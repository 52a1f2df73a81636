"""Level 9."""
from levelgen.level import level
from levelgen.lane import along, balloon_row, crowds, platform

NUMBER = 9

B = "EnemyBalloon"
RIDE = 2.4   # how high a balloon rider hangs: a shot at the bunch pops it and drops the rider


def build():
    # The harbour: balloon riders and nothing else. One drifts over the first quay alone, then a
    # pair, then riders spread wider at each stop: over crate stacks, out at the quay's edges,
    # one hanging back down the quay. The track runs up the long quay, right along the warehouses,
    # back down the far pier and round onto the fish market.
    wps = [(0, 0), (0, 20), (0, 42), (0, 64), (0, 86), (0, 108), (8, 126), (24, 136), (44, 138), (64, 138),
           (80, 130), (88, 114), (88, 92), (88, 70), (88, 48), (88, 26), (80, 10), (64, 2), (46, 2), (30, 10),
           (26, 28), (26, 48), (26, 66), (26, 84), (30, 102), (44, 110), (58, 106)]
    enemies, stages = crowds(wps, {
        1: [(B, 9, 0.5, RIDE)],                                                   # one, straight ahead
        3: [(B, 8, -2.5, RIDE), (B, 10, 2.6, RIDE)],                              # a pair across the quay
        5: [(B, 8.5, 3.6, 2.0 + RIDE), (B, 6.5, -3.0, 1.6), (B, 14, 0.2, RIDE)],  # one over the crates
        8: [(B, 6, -5.5, RIDE), (B, 9, -3.5, 3.2), (B, 11, 4.0, RIDE),            # the bend: out to the left
            (B, 14, -1.0, 1.8)],
        11: [(B, 8, -5, 1.2 + RIDE), (B, 9.5, -1.5, RIDE), (B, 9.5, 1.6, 3.0),    # the yard, on the decks
             (B, 8, 5, 1.2 + RIDE), (B, 14, 0.5, 3.0)],
        13: [(B, 5, 4.5, 1.8), (B, 10, -2.5, RIDE), (B, 13, 1.5, 3.2),            # one close on the right
             (B, 8, 5.5, 3.4)],
        15: [(B, 6, -3.5, RIDE), (B, 9, 3.2, 3.0), (B, 12, -1.0, 1.8),            # staggered down the pier
             (B, 15, 2.0, RIDE), (B, 4, 5.5, 3.0)],
        18: [(B, 3, -6, 1.8), (B, 8, -3, RIDE), (B, 8, 3.5, 3.2), (B, 13, 0, RIDE), (B, 10, 6, 1.6)],
        21: [(B, 7, -4.2, 1.6 + RIDE), (B, 8.5, 0, RIDE), (B, 7.5, 4.2, 1.6 + RIDE),  # the last crowd, two
             (B, 11, -1.8, 3.4), (B, 12, 2.2, 1.8)],                                # over crate stacks
    })
    props = [
        platform("Crate Stack 1", along(wps, 5, 8.5, 3.6), [2.2, 2.0, 2.2]),
        platform("Crate 1", along(wps, 5, 6.6, 5.0), [1.2, 1.0, 1.2]),
        platform("Deck L", along(wps, 11, 8, -5), [3.0, 1.2, 2.4]),
        platform("Deck R", along(wps, 11, 8, 5), [3.0, 1.2, 2.4]),
        platform("Crate Stack 2", along(wps, 21, 7, -4.2), [1.8, 1.6, 1.8]),
        platform("Crate Stack 3", along(wps, 21, 7, 4.2), [1.8, 1.6, 1.8]),
        platform("Bollard 1", along(wps, 1, 4, -3.5), [0.5, 0.8, 0.5], "Metal"),
        platform("Bollard 2", along(wps, 3, 4, 3.5), [0.5, 0.8, 0.5], "Metal"),
        platform("Bollard 3", along(wps, 14, 4, -3.5), [0.5, 0.8, 0.5], "Metal"),
        platform("Bollard 4", along(wps, 17, 4, 3.5), [0.5, 0.8, 0.5], "Metal"),
    ]
    # Gift balloons tied along the quays: coins for a spare shot.
    props += balloon_row(wps, "Balloon A", 4, 6, -4, [2.8, 3.3, 3.0], ["Balloon", "BalloonYellow", "BalloonCyan"])
    props += balloon_row(wps, "Balloon B", 12, 4, 4, [3.0, 2.7], ["BalloonCyan", "Balloon"])
    props += balloon_row(wps, "Balloon C", 19, 2, -4, [2.9, 3.3, 2.7], ["BalloonYellow", "Balloon"])
    level(NUMBER, wps, stages, props, enemies, "Level 9: the harbour of balloons.", "docks")
