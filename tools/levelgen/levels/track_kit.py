"""Placing things along a winding track: the late levels turn, so a fight is laid out in the frame
of its stop (ahead along the track, to the side of it) rather than in world coordinates."""
import math

from levelgen.level import enemy
from levelgen.props import flying_man, hostage, place
from levelgen.walls import door, wall

BALLOON_HEX = {"Balloon": "#ff6fb5", "BalloonYellow": "#ffd43b", "BalloonCyan": "#42e0e0"}


class Track:
    """A polyline of waypoints with the frame of each stop: `forward` points at the next
    waypoint, `right` is forward turned a quarter to the right (+X when heading +Z)."""

    def __init__(self, waypoints):
        self.waypoints = list(waypoints)

    @classmethod
    def through(cls, corners, step=16.0):
        """A track through the corners with waypoints at most `step` apart along each leg."""
        pts = [tuple(corners[0])]
        for (x0, z0), (x1, z1) in zip(corners, corners[1:]):
            n = max(1, math.ceil(math.hypot(x1 - x0, z1 - z0) / step - 1e-9))
            pts += [(round(x0 + (x1 - x0) * k / n, 2), round(z0 + (z1 - z0) * k / n, 2)) for k in range(1, n + 1)]
        return cls(pts)

    def length(self):
        return sum(math.hypot(x1 - x0, z1 - z0) for (x0, z0), (x1, z1) in zip(self.waypoints, self.waypoints[1:]))

    def frame(self, stop):
        x0, z0 = self.waypoints[stop]
        x1, z1 = self.waypoints[min(stop + 1, len(self.waypoints) - 1)]
        dx, dz = x1 - x0, z1 - z0
        n = math.hypot(dx, dz) or 1.0
        fx, fz = dx / n, dz / n
        return (x0, z0), (fx, fz), (fz, -fx)

    def at(self, stop, side, ahead, y=0.0):
        """The point `ahead` units along the track from `stop` and `side` units to its right."""
        (x0, z0), (fx, fz), (rx, rz) = self.frame(stop)
        return [round(x0 + fx * ahead + rx * side, 2), y, round(z0 + fz * ahead + rz * side, 2)]

    def yaw(self, stop):
        """The yaw that turns a thing facing -Z to face back down the track at `stop`."""
        _, (fx, fz), _ = self.frame(stop)
        return round(math.degrees(math.atan2(fx, fz)), 1)


class Fights:
    """Collects a level's enemies, stage lists and props as its fights are laid out."""

    def __init__(self, track):
        self.track = track
        self.enemies = []
        self.stages = [[] for _ in track.waypoints]
        self.props = []
        self._n = 0

    def foe(self, kind, stop, side, ahead, y=0.0):
        self._n += 1
        eid = f"e{self._n}"
        self.enemies.append(enemy(eid, kind, self.track.at(stop, side, ahead, y)))
        self.stages[stop].append(eid)
        return eid

    def group(self, stop, members):
        """members: (kind, side, ahead) for each enemy of the stop; balloon riders float."""
        for kind, side, ahead in members:
            self.foe(kind, stop, side, ahead, 2.4 if kind == "EnemyBalloon" else 0.0)

    def prop(self, template, name, stop, side, ahead, y=0.0, **overrides):
        self.props.append(place(template, name, self.track.at(stop, side, ahead, y), **overrides))

    def hostage(self, prefix, stop, side, ahead):
        self.props.append(hostage(prefix, stop, self.track.at(stop, side, ahead)))

    def flier(self, prefix, stop, side, ahead, colours=("Balloon", "BalloonYellow", "BalloonCyan")):
        self.props.append(flying_man(prefix, stop, self.track.at(stop, side, ahead, 1.5), colours))

    def wall(self, name, stop, ahead, hits, side=0.0):
        x, _, z = self.track.at(stop, side, ahead)
        self.props.append(wall(name, x, z, stop, hits, self.track.yaw(stop)))

    def door(self, name, stop, ahead):
        x, _, z = self.track.at(stop, 0, ahead)
        self.props.append(door(name, x, z, self.track.yaw(stop)))

    def balloons(self, prefix, stop, side, ahead0, spacing, heights, colours):
        """Gift balloons in a row beside the track, each paying a coin when popped."""
        for k, h in enumerate(heights):
            c = colours[k % len(colours)]
            self.prop("GiftBalloon", f"{prefix} {k}", stop, side, ahead0 + spacing * k, h,
                      components=[{"type": "GX_Baloon", "fields": {"effectColor": BALLOON_HEX[c]}}], overrides=[
                          {"path": "Mesh", "components": [{"type": "MeshRenderer", "fields": {"materials": [c]}}]},
                          {"path": "Knot", "components": [{"type": "MeshRenderer", "fields": {"materials": [c]}}]}])
