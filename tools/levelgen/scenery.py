"""Scenery made from primitives: trees, rocks, houses, the road."""
import math

from scenegen import mr, obj

# ---------------------------------------------------------------------------------------------
# Scenery.


def tree(name, x, z, s=1.0, yaw=0):
    return obj(name, [x, 0, z], [0, yaw, 0], [s, s, s], children=[
        obj("Trunk", [0, 0.7, 0], None, [0.35, 0.7, 0.35], [mr("cylinder", "Trunk")]),
        obj("Canopy", [0, 2.1, 0], None, [1.8, 1.9, 1.8], [mr("sphere", "Tree")]),
        obj("Canopy2", [0.3, 2.9, 0.1], None, [1.1, 1.1, 1.1], [mr("sphere", "Tree")]),
    ])


def rock(name, x, z, s=1.0, yaw=0):
    return obj(name, [x, 0.25 * s, z], [8, yaw, 5], [1.2 * s, 0.7 * s, 1.0 * s], [mr("sphere", "Rock")])


def house(name, x, z, yaw, colour):
    return obj(name, [x, 0, z], [0, yaw, 0], children=[
        obj("Walls", [0, 1.5, 0], None, [4, 3, 4], [mr("roundedBox", colour)]),
        obj("Roof", [0, 3.4, 0], [0, 45, 0], [3.3, 1.1, 3.3], [mr("roundedBox", "Roof")]),
        obj("Door", [0, 0.9, 2.01], None, [0.9, 1.8, 0.06], [mr("box", "Trunk")]),
        obj("Window", [1.2, 1.9, 2.01], None, [0.8, 0.7, 0.06], [mr("box", "Glass")]),
        obj("Window 2", [-1.2, 1.9, 2.01], None, [0.8, 0.7, 0.06], [mr("box", "Glass")]),
    ], layer="Props")


def road_segments(points, width=3.4, material="Road"):
    """Flat road between consecutive waypoints, with round joints at the turns. Each stretch is
    laid in near-square slabs of one material, so a cobbled or planked road keeps the scale of
    its texture however long the stretch is (the slabs share one instanced draw)."""
    out = []
    for i in range(len(points) - 1):
        (x0, z0), (x1, z1) = points[i], points[i + 1]
        dx, dz = x1 - x0, z1 - z0
        length = math.hypot(dx, dz)
        yaw = math.degrees(math.atan2(dx, dz))
        n = max(1, round(length / width))
        slab = length / n
        out.append(obj(f"Road {i}", [(x0 + x1) / 2, 0.02, (z0 + z1) / 2], [0, yaw, 0], None, None, [
            obj(f"Slab {k}", [0, 0, -length / 2 + (k + 0.5) * slab], None, [width, 0.04, slab + 0.02],
                [mr("box", material, castShadows=False)], layer="Ground") for k in range(n)], layer="Ground"))
        out.append(obj(f"Rail L {i}", [(x0 + x1) / 2, 0.06, (z0 + z1) / 2], [0, yaw, 0], None, None, [
            obj("Bar", [-0.85, 0, 0], None, [0.12, 0.06, length], [mr("box", "Rail", castShadows=False)]),
            obj("Bar 2", [0.85, 0, 0], None, [0.12, 0.06, length], [mr("box", "Rail", castShadows=False)]),
        ]))
    for i, (x, z) in enumerate(points[1:-1]):
        out.append(obj(f"Road Joint {i}", [x, 0.021, z], None, [width, 0.04, width], [mr("cylinder", material, castShadows=False)],
                       layer="Ground"))
    return out
