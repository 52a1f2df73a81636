"""Placing things along a level's track: a point so far ahead of a stop and so far to its side,
the heading of the track there, and rows of gift balloons. The longer levels turn often, so their
crowds, walls and props are laid out from the stop they belong to rather than by hand."""
import math

from levelgen.props import place

# Short names for the enemy kinds, so a fight reads as a line.
GRUNT, BLUE, ARMED, RIDER, BOSS = "EnemyGrunt", "EnemyBlue", "EnemyArmed", "EnemyBalloon", "EnemyBoss"

BALLOON_HEX = {"Balloon": "#ff6fb5", "BalloonYellow": "#ffd43b", "BalloonCyan": "#42e0e0"}


def heading(wps, i):
    """The unit direction of the track leaving waypoint i (the last waypoint keeps the one before)."""
    a, b = (wps[i], wps[i + 1]) if i + 1 < len(wps) else (wps[i - 1], wps[i])
    dx, dz = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dz)
    return dx / n, dz / n


def along(wps, i, ahead, side=0.0, y=0.0):
    """The point `ahead` units down the track from waypoint i and `side` units to its right
    (the right of a rig looking down the track: +X when the track runs along +Z)."""
    dx, dz = heading(wps, i)
    x0, z0 = wps[i]
    return [round(x0 + dx * ahead + dz * side, 3), y, round(z0 + dz * ahead - dx * side, 3)]


def yaw(wps, i):
    """The yaw (degrees) that turns a wall or a door built across +Z across the track at waypoint i."""
    dx, dz = heading(wps, i)
    return round(math.degrees(math.atan2(dx, dz)), 2)


def gift_balloons(prefix, points, colours=("Balloon", "BalloonYellow", "BalloonCyan")):
    """Gift balloons at the given points ([x, y, z]), coloured in turn: each pays a coin when popped."""
    out = []
    for k, p in enumerate(points):
        c = colours[k % len(colours)]
        out.append(place("GiftBalloon", f"{prefix} {k}", p,
                         components=[{"type": "GX_Baloon", "fields": {"effectColor": BALLOON_HEX[c]}}], overrides=[
            {"path": "Mesh", "components": [{"type": "MeshRenderer", "fields": {"materials": [c]}}]},
            {"path": "Knot", "components": [{"type": "MeshRenderer", "fields": {"materials": [c]}}]}]))
    return out


def crowds(wps, fights):
    """The enemies and the stage registry of a level from its fights: {stop: [(kind, ahead, side)
    or (kind, ahead, side, y)]}, each placed from its stop as along() does. Ids run e1, e2, ...
    in stop order; a balloon rider with no height given floats at 2.4."""
    from levelgen.level import enemy
    enemies, stages, n = [], [[] for _ in wps], 0
    for stop in sorted(fights):
        for spec in fights[stop]:
            kind, ahead, side = spec[:3]
            y = spec[3] if len(spec) > 3 else (2.4 if kind == "EnemyBalloon" else 0.0)
            n += 1
            enemies.append(enemy(f"e{n}", kind, along(wps, stop, ahead, side, y)))
            stages[stop].append(f"e{n}")
    return enemies, stages
