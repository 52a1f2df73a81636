"""Placing things by the track rather than by world coordinates: a point so far ahead of a stop
along the track's heading there, and so far to its side. Levels whose tracks turn keep their
fights readable this way: the crowd of a stop always stands ahead of the rig, whichever way the
track runs there."""
import math

from scenegen import comp, mr, obj


def heading(waypoints, stop):
    """The unit direction (x, z) the rig leaves `stop` in (at the last waypoint, the one it
    arrived in)."""
    i = min(stop, len(waypoints) - 2)
    (x0, z0), (x1, z1) = waypoints[i], waypoints[i + 1]
    d = math.hypot(x1 - x0, z1 - z0)
    return (x1 - x0) / d, (z1 - z0) / d


def ahead(waypoints, stop, forward, side=0.0, y=0.0):
    """The point `forward` units ahead of waypoint `stop` along the track, `side` units to its right
    (negative: left) and `y` up, rounded to centimetres."""
    hx, hz = heading(waypoints, stop)
    x0, z0 = waypoints[stop]
    # Right of a heading (hx, hz) on the ground, Y up: (hz, -hx).
    x = x0 + hx * forward + hz * side
    z = z0 + hz * forward - hx * side
    return [round(x, 2), round(y, 2), round(z, 2)]


def yaw_of(waypoints, stop):
    """The yaw (degrees) that turns a thing's +Z along the track at `stop`."""
    hx, hz = heading(waypoints, stop)
    return round(math.degrees(math.atan2(hx, hz)), 1)


def platform(name, pos, size, material="Wood", yaw=0):
    """A solid block on the ground (a crate stack, a loading deck, a roof ledge) whose top a
    character can stand on: pos is the middle of its footprint on the ground, size its width,
    height and depth. Its top is at pos[1] + size[1]."""
    w, h, d = size
    return obj(name, [pos[0], pos[1] + h / 2, pos[2]], [0, yaw, 0], [w, h, d],
               [mr("roundedBox", material), comp("BoxCollider", size=[1, 1, 1])], layer="Ground")


def fights(waypoints, table, first_id=1):
    """Enemies and the stage lists from a table of fights: {stop: [(kind, forward, side, y), ...]},
    each placed by ahead() from its stop. Ids run e<first_id>, e<first_id + 1>, ... in table order.
    Returns (enemies, stages), stages holding one list per waypoint."""
    from levelgen.level import enemy
    enemies, stages = [], [[] for _ in waypoints]
    n = first_id
    for stop in sorted(table):
        for kind, forward, side, y in table[stop]:
            eid = f"e{n}"
            enemies.append(enemy(eid, kind, ahead(waypoints, stop, forward, side, y)))
            stages[stop].append(eid)
            n += 1
    return enemies, stages


def gift_balloons(waypoints, name, stop, forward, side, heights, colours, spacing=2.3):
    """A row of gift balloons along the track beside a stop (see level 6's balloon_row)."""
    from levelgen.levels.level_06 import balloon_row
    x, _, z = ahead(waypoints, stop, forward, side)
    x2, _, z2 = ahead(waypoints, stop, forward + spacing, side)
    return balloon_row(name, x, z, x2 - x, z2 - z, heights, colours)
