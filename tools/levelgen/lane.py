"""Placing things along a level's track rather than by world coordinates: a point so far ahead of
a stop along the track's heading there and so far to its side, the heading and yaw of the track
there, tracks drawn through corners, and a level's fights, props and gift balloons laid out from
the stop they belong to. The longer levels turn often; laid out this way a crowd always stands
ahead of the rig, whichever way the track runs at its stop."""
import math

from scenegen import comp, mr, obj

from levelgen.enemies import BALLOON_HEX
from levelgen.props import flying_man, hostage, place
from levelgen.walls import door, wall

# Short names for the enemy kinds, so a fight reads as a line.
GRUNT, BLUE, ARMED, RIDER, BOSS = "EnemyGrunt", "EnemyBlue", "EnemyArmed", "EnemyBalloon", "EnemyBoss"

# The height a balloon rider floats at when a fight gives none.
RIDER_HEIGHT = 2.4

GIFT_COLOURS = ("Balloon", "BalloonYellow", "BalloonCyan")


def heading(wps, i):
    """The unit direction (x, z) the rig leaves waypoint i in (at the last waypoint, the one it
    arrived in)."""
    a, b = (wps[i], wps[i + 1]) if i + 1 < len(wps) else (wps[i - 1], wps[i])
    dx, dz = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dz)
    return dx / n, dz / n


def along(wps, i, ahead, side=0.0, y=0.0):
    """The point `ahead` units down the track from waypoint i, `side` units to its right
    (negative: left; the right of a rig looking down the track is +X when the track runs along +Z)
    and `y` up, rounded to centimetres."""
    dx, dz = heading(wps, i)
    x0, z0 = wps[i]
    return [round(x0 + dx * ahead + dz * side, 2), round(y, 2), round(z0 + dz * ahead - dx * side, 2)]


def yaw(wps, i):
    """The yaw (degrees) that turns a thing's +Z along the track at waypoint i: a wall or a door
    built across +Z then stands across the track."""
    dx, dz = heading(wps, i)
    return round(math.degrees(math.atan2(dx, dz)), 1)


def through(corners, step=16.0):
    """The waypoints of a track through the corners, at most `step` apart along each leg."""
    pts = [tuple(corners[0])]
    for (x0, z0), (x1, z1) in zip(corners, corners[1:]):
        n = max(1, math.ceil(math.hypot(x1 - x0, z1 - z0) / step - 1e-9))
        pts += [(round(x0 + (x1 - x0) * k / n, 2), round(z0 + (z1 - z0) * k / n, 2)) for k in range(1, n + 1)]
    return pts


def stations(wps, first, last, step):
    """Points (x, z) every `step` units down the track from waypoint `first` to waypoint `last`,
    both ends included: where a level lays something that follows the track (an ice sheet under
    it, a row of lamps)."""
    out = []
    for i in range(first, last):
        (x0, z0), (x1, z1) = wps[i], wps[i + 1]
        n = max(1, math.ceil(math.hypot(x1 - x0, z1 - z0) / step - 1e-9))
        out += [(round(x0 + (x1 - x0) * k / n, 2), round(z0 + (z1 - z0) * k / n, 2)) for k in range(n)]
    return out + [tuple(wps[last])]


def platform(name, pos, size, material="Wood", yaw_degrees=0):
    """A solid block on the ground (a crate stack, a loading deck, a roof ledge) whose top a
    character can stand on: pos is the middle of its footprint on the ground, size its width,
    height and depth. Its top is at pos[1] + size[1]."""
    w, h, d = size
    return obj(name, [pos[0], pos[1] + h / 2, pos[2]], [0, yaw_degrees, 0], [w, h, d],
               [mr("roundedBox", material), comp("BoxCollider", size=[1, 1, 1])], layer="Ground")


def crowds(wps, fights):
    """The enemies and the stage registry of a level from its fights: {stop: [(kind, ahead, side)
    or (kind, ahead, side, y)]}, each placed from its stop as along() does. Ids run e1, e2, ...
    in stop order; a balloon rider with no height given floats at RIDER_HEIGHT."""
    from levelgen.level import enemy
    enemies, stages, n = [], [[] for _ in wps], 0
    for stop in sorted(fights):
        for spec in fights[stop]:
            kind, ahead, side = spec[:3]
            y = spec[3] if len(spec) > 3 else (RIDER_HEIGHT if kind == RIDER else 0.0)
            n += 1
            enemies.append(enemy(f"e{n}", kind, along(wps, stop, ahead, side, y)))
            stages[stop].append(f"e{n}")
    return enemies, stages


def gift_balloons(prefix, points, colours=GIFT_COLOURS):
    """Gift balloons at the given points ([x, y, z]), coloured in turn: each pays a coin when popped."""
    out = []
    for k, p in enumerate(points):
        c = colours[k % len(colours)]
        out.append(place("GiftBalloon", f"{prefix} {k}", p,
                         components=[{"type": "GX_Baloon", "fields": {"effectColor": BALLOON_HEX[c]}}], overrides=[
            {"path": "Mesh", "components": [{"type": "MeshRenderer", "fields": {"materials": [c]}}]},
            {"path": "Knot", "components": [{"type": "MeshRenderer", "fields": {"materials": [c]}}]}]))
    return out


def balloon_row(wps, prefix, stop, ahead, side, heights, colours=GIFT_COLOURS, spacing=2.3):
    """Gift balloons in a row beside the track at a stop: the first `ahead` units down it, each
    next `spacing` further, at the given heights."""
    return gift_balloons(prefix, [along(wps, stop, ahead + spacing * k, side, h) for k, h in enumerate(heights)],
                         colours)


class Fights:
    """Collects a level's enemies, stage lists and props as its fights are laid out stop by stop.
    Its placements take the side first, then the distance ahead: (stop, side, ahead)."""

    def __init__(self, wps):
        self.wps = list(wps)
        self.enemies = []
        self.stages = [[] for _ in self.wps]
        self.props = []
        self._n = 0

    def at(self, stop, side, ahead, y=0.0):
        return along(self.wps, stop, ahead, side, y)

    def foe(self, kind, stop, side, ahead, y=0.0):
        from levelgen.level import enemy
        self._n += 1
        eid = f"e{self._n}"
        self.enemies.append(enemy(eid, kind, self.at(stop, side, ahead, y)))
        self.stages[stop].append(eid)
        return eid

    def group(self, stop, members):
        """members: (kind, side, ahead) for each enemy of the stop; balloon riders float."""
        for kind, side, ahead in members:
            self.foe(kind, stop, side, ahead, RIDER_HEIGHT if kind == RIDER else 0.0)

    def prop(self, template, name, stop, side, ahead, y=0.0, **overrides):
        self.props.append(place(template, name, self.at(stop, side, ahead, y), **overrides))

    def platform(self, name, stop, side, ahead, size, material="Wood"):
        """A block to stand on (see platform()), square to the track: an enemy placed on it at
        the same (side, ahead) with y = its height stands on its top."""
        self.props.append(platform(name, self.at(stop, side, ahead), size, material, yaw(self.wps, stop)))

    def hostage(self, prefix, stop, side, ahead):
        self.props.append(hostage(prefix, stop, self.at(stop, side, ahead)))

    def flier(self, prefix, stop, side, ahead, colours=GIFT_COLOURS):
        self.props.append(flying_man(prefix, stop, self.at(stop, side, ahead, 1.5), colours))

    def wall(self, name, stop, ahead, hits, side=0.0):
        x, _, z = self.at(stop, side, ahead)
        self.props.append(wall(name, x, z, stop, hits, yaw(self.wps, stop)))

    def door(self, name, stop, ahead):
        x, _, z = self.at(stop, 0, ahead)
        self.props.append(door(name, x, z, yaw(self.wps, stop)))

    def balloons(self, prefix, stop, side, ahead0, spacing, heights, colours):
        """Gift balloons in a row beside the track, each paying a coin when popped."""
        self.props += balloon_row(self.wps, prefix, stop, ahead0, side, heights, colours, spacing)
