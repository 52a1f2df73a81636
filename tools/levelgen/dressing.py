"""Where a setting's dressing goes: the track as a polyline, spots beside it that keep clear of
the lane, and rings of far spots for the skyline. Everything is drawn from one seeded generator
per level, so the same waypoints always give the same dressing.

The lane contract: gameplay stays within 9 units of the track; dressing stays more than CLEAR
units from it (its whole footprint, not only its centre), so it never blocks a shot or a path.
Dressing carries no colliders at all: what a rope flings into it passes through, and the physics
world holds only what plays."""
import math
import random

CLEAR = 11.5   # the least distance from the track to the footprint of any dressing


class Track:
    """The polyline of a level's waypoints, in the ground plane (x, z)."""

    def __init__(self, waypoints):
        self.points = [(float(x), float(z)) for x, z in waypoints]
        self.segments = list(zip(self.points, self.points[1:]))
        self.length = sum(math.hypot(x1 - x0, z1 - z0) for (x0, z0), (x1, z1) in self.segments)

    def distance(self, x, z):
        best = math.inf
        for (x0, z0), (x1, z1) in self.segments:
            dx, dz = x1 - x0, z1 - z0
            l2 = dx * dx + dz * dz
            t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((x - x0) * dx + (z - z0) * dz) / l2))
            best = min(best, math.hypot(x - (x0 + dx * t), z - (z0 + dz * t)))
        return best

    def nearest(self, x, z):
        """The point of the track nearest to (x, z)."""
        best, point = math.inf, self.points[0]
        for (x0, z0), (x1, z1) in self.segments:
            dx, dz = x1 - x0, z1 - z0
            l2 = dx * dx + dz * dz
            t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((x - x0) * dx + (z - z0) * dz) / l2))
            px, pz = x0 + dx * t, z0 + dz * t
            d = math.hypot(x - px, z - pz)
            if d < best:
                best, point = d, (px, pz)
        return point

    def bounds(self):
        xs = [p[0] for p in self.points]
        zs = [p[1] for p in self.points]
        return min(xs), max(xs), min(zs), max(zs)

    def centre(self):
        x0, x1, z0, z1 = self.bounds()
        return round((x0 + x1) / 2), round((z0 + z1) / 2)

    def walk(self, step, start=0.0, before=0.0, after=0.0):
        """(x, z, dx, dz) every `step` units along the track (dx, dz its unit direction there),
        from `before` units behind the first waypoint to `after` units past the last."""
        if not self.segments:
            return
        s = start - before
        end = self.length + after
        while s <= end:
            yield self.at(s)
            s += step

    def at(self, s):
        """The point `s` units along the track and the direction there; beyond the ends the
        track runs straight on."""
        (x0, z0), (x1, z1) = self.segments[0]
        if s < 0:
            d = math.hypot(x1 - x0, z1 - z0) or 1.0
            return x0 + (x1 - x0) / d * s, z0 + (z1 - z0) / d * s, (x1 - x0) / d, (z1 - z0) / d
        for (x0, z0), (x1, z1) in self.segments:
            d = math.hypot(x1 - x0, z1 - z0)
            if s <= d or ((x0, z0), (x1, z1)) == self.segments[-1]:
                d = d or 1.0
                return x0 + (x1 - x0) / d * s, z0 + (z1 - z0) / d * s, (x1 - x0) / d, (z1 - z0) / d
            s -= d
        raise AssertionError("unreachable")


def facing(x, z, tx, tz):
    """The yaw that turns an object's front (+Z) from (x, z) toward (tx, tz)."""
    return math.degrees(math.atan2(tx - x, tz - z))


def footprints(objects):
    """(x, z, radius) of the level's own scenery, so dressing does not stand inside it."""
    out = []
    for o in objects:
        p = o.get("position")
        if not p:
            continue
        s = o.get("scale", 1)
        s = max(s[0], s[2]) if isinstance(s, list) else s
        out.append((p[0], p[2], 3.0 * s))
    return out


class Placer:
    """Hands out spots for dressing that keep clear of the track, of each other and of the
    level's own scenery. `inside(x, z, r)` may further limit where dressing stands."""

    def __init__(self, track, seed, avoid=(), inside=None):
        self.track = track
        self.rng = random.Random(seed)
        self.taken = list(avoid)
        self.inside = inside

    def free(self, x, z, r, clear=CLEAR):
        if self.track.distance(x, z) - r < clear:
            return False
        if self.inside and not self.inside(x, z, r):
            return False
        return all(math.hypot(x - ox, z - oz) >= r + orad for ox, oz, orad in self.taken)

    def take(self, x, z, r):
        self.taken.append((x, z, r))

    def beside(self, step, near, far, radius, chance=1.0, before=10.0, after=30.0, sides=(-1, 1), clear=CLEAR):
        """Spots along both sides of the track, one try every `step` units per side: the
        footprint's edge between `near` and `far` units beyond the clearance. Yields
        (x, z, yaw toward the track, side)."""
        rng = self.rng
        for x, z, dx, dz in self.track.walk(step, rng.uniform(0, step), before, after):
            for side in sides:
                if rng.random() > chance:
                    continue
                nx, nz = dz * side, -dx * side   # the right-hand normal for side 1
                off = clear + radius + rng.uniform(near, far)
                along = rng.uniform(-step * 0.3, step * 0.3)
                px, pz = x + nx * off + dx * along, z + nz * off + dz * along
                if not self.free(px, pz, radius, clear):
                    continue
                self.take(px, pz, radius)
                tx, tz = self.track.nearest(px, pz)
                yield px, pz, facing(px, pz, tx, tz), side

    def ring(self, margin, spacing, radius, jitter=0.3):
        """Far spots on a rectangle `margin` units round the track's bounds, for the skyline:
        (x, z, yaw toward the track's centre)."""
        rng = self.rng
        x0, x1, z0, z1 = self.track.bounds()
        x0, x1, z0, z1 = x0 - margin, x1 + margin, z0 - margin, z1 + margin
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        w, h = x1 - x0, z1 - z0
        perimeter = 2 * (w + h)
        n = max(4, int(perimeter / spacing))
        for i in range(n):
            s = (i + rng.uniform(-jitter, jitter)) * perimeter / n % perimeter
            if s < w:
                px, pz = x0 + s, z0
            elif s < w + h:
                px, pz = x1, z0 + (s - w)
            elif s < 2 * w + h:
                px, pz = x1 - (s - w - h), z1
            else:
                px, pz = x0, z1 - (s - 2 * w - h)
            px += rng.uniform(-spacing, spacing) * jitter
            pz += rng.uniform(-spacing, spacing) * jitter
            if not self.free(px, pz, radius):
                continue
            self.take(px, pz, radius)
            yield px, pz, facing(px, pz, cx, cz)


def seed_of(waypoints, salt):
    """A seed from the track and the setting's name: each level dresses differently, and the
    same level always the same."""
    h = 2166136261
    for ch in repr([tuple(p) for p in waypoints]) + salt:
        h = ((h ^ ord(ch)) * 16777619) & 0xffffffff
    return h
