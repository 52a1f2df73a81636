"""The places a level is set in. A setting gives the level its sky, light and fog, its sun, its
ground and road, and the dressing round the track (props near it, a skyline far off), so that a
level names where it is and places only what it plays with.

Every setting follows the lane contract of levelgen/dressing.py: its dressing stands more than
CLEAR units from the track and carries no collider. Each is generated from the waypoints with a
seed of its own, so a level always dresses the same."""
from dataclasses import dataclass, field
from typing import Callable

from scenegen import comp, mr, obj

from levelgen import pieces as P
from levelgen.dressing import CLEAR, Placer, Track, facing, footprints, seed_of

# ---------------------------------------------------------------------------------------------
# Skies. Fog runs out to the skyline, so the far hills and blocks fade toward the horizon colour
# instead of standing cut out against it.

DAY = {"ambientSky": "#cfe6ff", "ambientGround": "#a89a8a", "skyTop": "#4aa8f0", "skyHorizon": "#d8f1ff",
       "fogColor": "#d8f1ff", "fogStart": 45, "fogEnd": 230, "shadowDistance": 45}
GOLDEN = {"ambientSky": "#ffe2c2", "ambientGround": "#c9a27a", "skyTop": "#5aa6ee", "skyHorizon": "#ffe6bf",
          "fogColor": "#ffe6c4", "fogStart": 45, "fogEnd": 240, "shadowDistance": 45}
STONE_DAY = {"ambientSky": "#d6e2ff", "ambientGround": "#a49aa0", "skyTop": "#5b95ea", "skyHorizon": "#e2ecff",
             "fogColor": "#e2ecff", "fogStart": 45, "fogEnd": 230, "shadowDistance": 45}
SEA = {"ambientSky": "#c9f0ff", "ambientGround": "#9aa8b0", "skyTop": "#2fa0ee", "skyHorizon": "#cff4ff",
       "fogColor": "#cff4ff", "fogStart": 45, "fogEnd": 240, "shadowDistance": 45}
CITY = {"ambientSky": "#e4dcff", "ambientGround": "#a99aae", "skyTop": "#6b8cf0", "skyHorizon": "#ffd9e6",
        "fogColor": "#f7dcee", "fogStart": 50, "fogEnd": 250, "shadowDistance": 45}
WINTER = {"ambientSky": "#d8ecff", "ambientGround": "#b8c8e0", "skyTop": "#5fa8f0", "skyHorizon": "#eef6ff",
          "fogColor": "#eef6ff", "fogStart": 40, "fogEnd": 210, "shadowDistance": 45}
DESERT = {"ambientSky": "#ffe9c9", "ambientGround": "#d8a878", "skyTop": "#3f9bef", "skyHorizon": "#fff0cf",
          "fogColor": "#fff0d2", "fogStart": 50, "fogEnd": 250, "shadowDistance": 45}
# Night: a deep blue sky and a bright moon; the ambient stays high enough that the enemies'
# colours read against the dark ground.
NIGHT = {"ambientSky": "#8d9ee8", "ambientGround": "#4a4f7a", "skyTop": "#101a4a", "skyHorizon": "#3b4f9a",
         "fogColor": "#2c3b78", "fogStart": 40, "fogEnd": 190, "shadowDistance": 45}

SUN = {"color": "#fff3df", "intensity": 1.05}
MOON = {"color": "#c9d6ff", "intensity": 0.95}

GROUND_SIZE = 800   # units across: the whole track of any level and far beyond, under the skyline


def plain_ground(material):
    """The playable ground: what the rig's probes and the fallen stand on. One large plane round
    the track's centre; its material's tiling is set for GROUND_SIZE."""
    def make(waypoints):
        cx, cz = Track(waypoints).centre()
        k = GROUND_SIZE / 10   # the plane primitive is 10 units across
        return obj("Ground", [cx, -0.05, cz], None, [k, 0.1, k], [
            mr("plane", material, castShadows=False), comp("BoxCollider", size=[10, 1, 10], center=[0, -0.5, 0]),
            comp("GX_Ground")], layer="Ground")
    return make


def no_dressing(waypoints, avoid=()):
    return []


@dataclass(frozen=True)
class Setting:
    lighting: dict
    ground: Callable = plain_ground("GroundVillage")   # (waypoints) -> the "Ground" object
    dress: Callable = no_dressing                      # (waypoints, avoid) -> objects round the track
    road: str = "Road"                                 # the road's material
    sun: dict = field(default_factory=lambda: dict(SUN))
    notes: str = ""


def dressing(name, waypoints, avoid, build, inside=None):
    """The setting's dressing under one object, from a placer seeded by the track."""
    track = Track(waypoints)
    place = Placer(track, seed_of(waypoints, name), footprints(avoid), inside)
    children = build(track, place)
    return [obj("Dressing", children=children)] if children else []


def numbered(prefix):
    n = [0]

    def next_name():
        n[0] += 1
        return f"{prefix} {n[0]}"
    return next_name


# ---------------------------------------------------------------------------------------------
# Village: cottages in pastel colours behind hedges and fences, round trees, a church tower, and
# green hills all round.

def village_props(track, place, lit=False):
    rng = place.rng
    out = []
    name = numbered("House")
    walls = ["HouseYellow", "HousePink", "HouseBlue", "Plaster"]
    for x, z, yaw, side in place.beside(15, 1, 6, 4.4, chance=0.8):
        out.append(P.house(name(), x, z, yaw, rng.choice(walls), rng.choice(["RoofTiles", "RoofTiles", "RoofTilesBlue"]),
                           lit=lit, s=rng.uniform(1.0, 1.3)))
    tree = numbered("Tree")
    for x, z, yaw, side in place.beside(9, 0, 14, 2.4, chance=0.7):
        out.append(P.round_tree(tree(), x, z, rng.uniform(0.9, 1.5), yaw, rng.choice(["Tree", "Hedge"])))
    for i, (x, z, yaw, side) in enumerate(place.beside(40, 20, 40, 8.5, chance=0.5, after=10)):
        out.append(P.church(f"Church {i}", x, z, yaw, lit=lit))
        break
    fence = numbered("Fence")
    for x, z, yaw, side in place.beside(10, 0, 0.5, 3.6, chance=0.45, after=0):
        out.append(P.fence(fence(), x, z, yaw, 7))
    return out


def green_skyline(track, place, near="Hill", far="HillFar"):
    rng = place.rng
    out = []
    hill = numbered("Hill")
    for x, z, yaw in place.ring(70, 26, 12):
        out.append(P.hill(hill(), x, z, rng.uniform(30, 55), rng.uniform(8, 16), near, yaw))
    for x, z, yaw in place.ring(140, 40, 20):
        out.append(P.hill(hill(), x, z, rng.uniform(60, 100), rng.uniform(18, 32), far, yaw))
    return out


def village(waypoints, avoid=()):
    return dressing("village", waypoints, avoid, lambda t, p: village_props(t, p) + green_skyline(t, p))


# ---------------------------------------------------------------------------------------------
# Farm: fields in stripes along the track, red barns and silos, hay bales, a windmill.

def farm_props(track, place):
    rng = place.rng
    out = []
    name, silo = numbered("Barn"), numbered("Silo")
    for x, z, yaw, side in place.beside(28, 2, 10, 6.2, chance=0.7):
        out.append(P.barn(name(), x, z, yaw))
        sx, sz = x + rng.choice((-1, 1)) * 7, z + rng.uniform(-3, 3)
        if place.free(sx, sz, 2):
            place.take(sx, sz, 2)
            out.append(P.silo(silo(), sx, sz, 0, rng.uniform(8, 11)))
    bales = numbered("Hay Bales")
    for x, z, yaw, side in place.beside(12, 0, 8, 2.8, chance=0.5):
        out.append(P.hay_bales(bales(), x, z, yaw + rng.uniform(-40, 40)))
    for i, (x, z, yaw, side) in enumerate(place.beside(60, 15, 30, 5, chance=0.6)):
        out.append(P.windmill(f"Windmill {i}", x, z, yaw))
    # Fields: flat strips beside the lane (no height, so they may come nearer than the rest).
    # Each strip a hair higher than the last, so where two overlap at a bend neither flickers.
    strip = numbered("Field")
    n = 0
    for x, z, dx, dz in track.walk(14, 7, 10, 30):
        for side in (-1, 1):
            for k, mat in enumerate(("Field", "FieldGreen", "Field")):
                off = 5.5 + k * 5.2
                px, pz = x + dz * side * off, z - dx * side * off
                corners = [(px + dz * a * 2.4 + dx * b * 7.1, pz - dx * a * 2.4 + dz * b * 7.1) for a in (-1, 1) for b in (-1, 1)]
                if min(track.distance(cx, cz) for cx, cz in corners + [(px, pz)]) < 2.4:
                    continue   # off the road
                n += 1
                out.append(P.field(strip(), px, pz, facing(0, 0, dx, dz), 4.8, 14.2, mat, lift=0.006 * (n % 5)))
    tree = numbered("Tree")
    for x, z, yaw, side in place.beside(16, 8, 20, 2.4, chance=0.6):
        out.append(P.round_tree(tree(), x, z, rng.uniform(1.0, 1.4), yaw))
    return out


def farm(waypoints, avoid=()):
    return dressing("farm", waypoints, avoid, lambda t, p: farm_props(t, p) + green_skyline(t, p))


# ---------------------------------------------------------------------------------------------
# Fortress: curtain walls with merlons and round towers along the lane, banners, a keep on the
# skyline and blue mountains behind.

def fortress_props(track, place):
    rng = place.rng
    out = []
    wall = numbered("Wall")
    tower = numbered("Tower")
    for x, z, dx, dz in track.walk(18, 9, 10, 30):
        for side in (-1, 1):
            off = CLEAR + 3.5 + rng.uniform(0, 3)
            px, pz = x + dz * side * off, z - dx * side * off
            yaw = facing(0, 0, dx, dz) + 90
            if place.free(px, pz, 1.0):
                # A wall is long and thin: keep each of its ends clear too.
                ends_clear = all(track.distance(px + dx * e, pz + dz * e) > CLEAR + 1 for e in (-8, 8))
                if ends_clear:
                    out.append(P.castle_wall(wall(), px, pz, yaw, 16))
                    for e in (-8.5, 8.5):
                        tx, tz = px + dx * e, pz + dz * e
                        if place.free(tx, tz, 2.7) and rng.random() < 0.5:
                            place.take(tx, tz, 2.7)
                            out.append(P.castle_tower(tower(), tx, tz, 0, rng.uniform(9, 13),
                                                      rng.choice(["RoofTilesBlue", "RoofTiles"]),
                                                      rng.choice(["BannerRed", "BannerBlue"])))
                    place.take(px, pz, 2.0)
    banner = numbered("Banner")
    for x, z, yaw, side in place.beside(14, 0, 1, 0.8, chance=0.6, clear=CLEAR):
        out.append(P.banner_post(banner(), x, z, yaw, rng.choice(["BannerRed", "BannerBlue"])))
    return out


def fortress_skyline(track, place):
    rng = place.rng
    out = []
    _, _, _, z1 = track.bounds()
    ex, ez = track.points[-1]
    if place.free(ex, z1 + 55, 16):
        place.take(ex, z1 + 55, 16)
        out.append(P.keep("Keep", ex + rng.uniform(-10, 10), z1 + 55, 180))
    hill = numbered("Hill")
    for x, z, yaw in place.ring(65, 30, 12):
        out.append(P.hill(hill(), x, z, rng.uniform(30, 50), rng.uniform(6, 12), "Hill", yaw))
    peak = numbered("Mountain")
    for x, z, yaw in place.ring(150, 36, 22):
        out.append(P.mountain(peak(), x, z, rng.uniform(50, 80), rng.uniform(40, 70), True, "Mountain", yaw))
    return out


def fortress(waypoints, avoid=()):
    return dressing("fortress", waypoints, avoid, lambda t, p: fortress_props(t, p) + fortress_skyline(t, p))


# ---------------------------------------------------------------------------------------------
# Docks: a stone quay with the water on one side (boats moored, a lighthouse out on a rock),
# warehouses, crates and cranes on the other.

def docks_side(track):
    """Which side of the track the water lies (+1: +x) and where the quay edge runs: beyond the
    track's bounds, on the side with the fewer bends toward it."""
    x0, x1, _, _ = track.bounds()
    return 1, x1 + CLEAR + 3


def docks_props(track, place):
    rng = place.rng
    out = []
    side, edge = docks_side(track)
    _, _, z0, z1 = track.bounds()
    zc, length = (z0 + z1) / 2, (z1 - z0) + 400
    out.append(obj("Water", [edge + 200 * side, 0.03, zc], None, [40, 1, length / 10], [
        mr("plane", "Water", castShadows=False)]))
    out.append(obj("Quay Edge", [edge, 0.15, zc], None, [0.8, 0.3, length], [mr("box", "StoneDark", castShadows=False)]))
    out.append(obj("Quay Wall", [edge + 0.05, -0.6, zc], None, [0.7, 1.4, length], [mr("box", "Stone", castShadows=False)]))
    out.append(P.bollards("Bollards", edge - 1.0, zc, 90, min(length, 300)))
    # Boats moored along the quay, on the water (no footprint on land, so no placer).
    boat = numbered("Boat")
    z = z0 - 10 + rng.uniform(0, 8)
    while z < z1 + 60:
        out.append(P.boat(boat(), edge + side * rng.uniform(3.5, 6), z, rng.uniform(-8, 8) + (0 if rng.random() < 0.5 else 180),
                          rng.choice(["HullRed", "HullBlue", "CraneYellow"]), rng.uniform(0.9, 1.3)))
        z += rng.uniform(12, 22)
    out.append(P.lighthouse("Lighthouse", edge + side * 45, z1 + 40, 0))
    # Land side: only where the quay leaves room.
    inside = lambda x, z, r: (x + r) * side < edge * side - 1
    place.inside = inside
    crate = numbered("Crates")
    for x, z, yaw, s in place.beside(11, 0, 6, 2.6, chance=0.7):
        out.append(P.crates(crate(), x, z, yaw, rng))
    cr = numbered("Crane")
    for x, z, yaw, s in place.beside(35, 0, 4, 4, chance=0.8, sides=(side,)):
        # The jib reaches out over the water; where the track bends back along the quay it would
        # hang over the lane, so such a crane is left out.
        if any(place.track.distance(x + side * k, z) < CLEAR for k in range(0, P.CRANE_REACH + 1, 2)):
            continue
        out.append(P.crane(cr(), x, z, 180 if side > 0 else 0))
    shed = numbered("Warehouse")
    for x, z, yaw, s in place.beside(18, 4, 16, 8, chance=0.9, sides=(-side,)):
        out.append(P.warehouse(shed(), x, z, yaw, rng.choice(["Warehouse", "BlockPeach", "BarnRed"])))
    return out


def docks_skyline(track, place):
    rng = place.rng
    out = []
    side, edge = docks_side(track)
    hill = numbered("Hill")
    for x, z, yaw in place.ring(90, 28, 14):
        if (x - edge) * side > 0:
            continue   # open sea on the water side
        if rng.random() < 0.5:
            out.append(P.block(hill(), x, z, yaw, rng.uniform(12, 22), rng.uniform(8, 22), rng.uniform(10, 16),
                               rng.choice(["BlockPeach", "BlockBlue", "BlockMint"])))
        else:
            out.append(P.hill(hill(), x, z, rng.uniform(30, 50), rng.uniform(8, 14), "Hill", yaw))
    for x, z, yaw in place.ring(170, 40, 20):
        if (x - edge) * side < 0:
            out.append(P.mountain(hill(), x, z, rng.uniform(60, 90), rng.uniform(30, 50), False, "HillFar", yaw))
    return out


def docks(waypoints, avoid=()):
    return dressing("docks", waypoints, avoid, lambda t, p: docks_props(t, p) + docks_skyline(t, p))


# ---------------------------------------------------------------------------------------------
# Rooftops: the lane runs over one wide roof (chimneys, water tanks, antennae, vents) edged by a
# parapet; past it the street lies far below and the town's blocks rise round it.

ROOF_MARGIN = 26   # how far the roof reaches beyond the track's bounds
STREET = -26       # the street's height below the roof level
ROOF_TILE = 20     # the roof is laid in square tiles of this size, so its texture keeps its scale


def roof_rect(track):
    x0, x1, z0, z1 = track.bounds()
    return x0 - ROOF_MARGIN, x1 + ROOF_MARGIN, z0 - ROOF_MARGIN, z1 + ROOF_MARGIN + 30


def roof_ground(waypoints):
    track = Track(waypoints)
    x0, x1, z0, z1 = roof_rect(track)
    cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    nx, nz = int(w // ROOF_TILE) + 1, int(d // ROOF_TILE) + 1
    tw, td = w / nx, d / nz
    tiles = [obj(f"Roof {i} {j}", [-w / 2 + (i + 0.5) * tw, 0.05, -d / 2 + (j + 0.5) * td], None,
                 [tw / 10, 1, td / 10], [mr("plane", "GroundRoof", castShadows=False)], layer="Ground")
             for i in range(nx) for j in range(nz)]
    return obj("Ground", [cx, -0.05, cz], None, None, [
        comp("BoxCollider", size=[w, 0.1, d], center=[0, -0.05, 0]), comp("GX_Ground")], tiles, layer="Ground")


def rooftops_props(track, place):
    rng = place.rng
    out = []
    x0, x1, z0, z1 = roof_rect(track)
    cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    # The parapet round the roof and the building's face down to the street.
    for nm, px, pz, sx, sz in (("Parapet W", x0, cz, 0.6, d), ("Parapet E", x1, cz, 0.6, d),
                               ("Parapet S", cx, z0, w, 0.6), ("Parapet N", cx, z1, w, 0.6)):
        out.append(obj(nm, [px, 0.5, pz], None, [sx, 1.0, sz], [mr("box", "Parapet", castShadows=False)]))
    out.append(obj("Facade", [cx, STREET / 2 - 0.1, cz], None, [w - 0.2, -STREET, d - 0.2],
                   [mr("box", "BlockLilac", castShadows=False)]))
    out.append(obj("Street", [cx, STREET, cz], None, [GROUND_SIZE / 10, 1, GROUND_SIZE / 10],
                   [mr("plane", "Street", castShadows=False)]))
    place.inside = lambda x, z, r: x0 + r + 1 < x < x1 - r - 1 and z0 + r + 1 < z < z1 - r - 1
    makers = [(P.chimney_stack, 1.2), (P.water_tank, 2.2), (P.antenna, 1.2), (P.roof_unit, 2.4)]
    name = numbered("Roof Piece")
    for x, z, yaw, side in place.beside(7, 0, 10, 4.2, chance=0.8):
        make, _ = rng.choice(makers)
        out.append(make(name(), x, z, yaw))
    return out


def rooftops_skyline(track, place):
    rng = place.rng
    out = []
    place.inside = None
    blocks = ["BlockPeach", "BlockBlue", "BlockMint", "BlockLilac"]
    name = numbered("Block")
    # Neighbours just past the street: some lower (their roofs seen from above), some taller.
    for x, z, yaw in place.ring(ROOF_MARGIN + 22, 22, 9):
        out.append(P.block(name(), x, z, yaw, rng.uniform(14, 20), rng.uniform(16, 48), rng.uniform(14, 20),
                           rng.choice(blocks), base=STREET))
    for x, z, yaw in place.ring(ROOF_MARGIN + 80, 26, 12):
        out.append(P.block(name(), x, z, yaw, rng.uniform(16, 26), rng.uniform(40, 90), rng.uniform(16, 26),
                           rng.choice(blocks), base=STREET))
    return out


def rooftops(waypoints, avoid=()):
    return dressing("rooftops", waypoints, avoid, lambda t, p: rooftops_props(t, p) + rooftops_skyline(t, p))


# ---------------------------------------------------------------------------------------------
# Snow: pines with snow caps, snowmen, ice rocks and drifts, white mountains all round.

def snow_props(track, place):
    rng = place.rng
    out = []
    pine = numbered("Pine")
    for x, z, yaw, side in place.beside(6, 0, 16, 1.6, chance=0.8):
        out.append(P.pine(pine(), x, z, rng.uniform(0.9, 1.6), yaw, snow=True))
    man = numbered("Snowman")
    for x, z, yaw, side in place.beside(26, 0, 4, 1.0, chance=0.7):
        out.append(P.snowman(man(), x, z, yaw))
    ice = numbered("Ice Rocks")
    for x, z, yaw, side in place.beside(20, 0, 10, 3.8, chance=0.6):
        out.append(P.ice_rocks(ice(), x, z, yaw, rng))
    drift = numbered("Drift")
    for x, z, yaw, side in place.beside(9, 0, 3, 1.5, chance=0.6, clear=5.5):
        out.append(P.drift(drift(), x, z, yaw, rng.uniform(2.5, 4)))
    return out


def snow_skyline(track, place):
    rng = place.rng
    out = []
    pine = numbered("Forest Pine")
    for x, z, yaw in place.ring(55, 13, 4):
        out.append(P.pine(pine(), x, z, rng.uniform(2.4, 3.6), yaw, snow=True, far=True))
    peak = numbered("Mountain")
    for x, z, yaw in place.ring(120, 30, 16):
        out.append(P.mountain(peak(), x, z, rng.uniform(50, 80), rng.uniform(35, 65), True, "Mountain", yaw))
    return out


def snow(waypoints, avoid=()):
    return dressing("snow", waypoints, avoid, lambda t, p: snow_props(t, p) + snow_skyline(t, p))


# ---------------------------------------------------------------------------------------------
# Desert: cacti and rocks by the lane, a palm oasis, dunes, and red mesas on the skyline.

def desert_props(track, place):
    rng = place.rng
    out = []
    cactus = numbered("Cactus")
    for x, z, yaw, side in place.beside(8, 0, 14, 2.2, chance=0.7):
        out.append(P.cactus(cactus(), x, z, yaw + rng.uniform(-60, 60), rng.uniform(0.8, 1.4)))
    rock = numbered("Rock")
    for x, z, yaw, side in place.beside(13, 0, 10, 3.2, chance=0.6):
        s = rng.uniform(1.2, 2.4)
        out.append(obj(rock(), [x, 0.3 * s, z], [8, yaw, 5], [1.3 * s, 0.8 * s, 1.0 * s], [mr("sphere", "Mesa")]))
    for i, (x, z, yaw, side) in enumerate(place.beside(70, 6, 20, 7, chance=0.9)):
        out.append(P.oasis(f"Oasis {i}", x, z, yaw))
        for k in range(4):
            out.append(P.palm(f"Oasis {i} Palm {k}", x + rng.uniform(-5, 5), z + rng.uniform(-4, 4), rng.uniform(0, 360),
                              rng.uniform(0.9, 1.3)))
    dune = numbered("Dune")
    # A dune runs along the track, up to 20 long: its footprint is its half length, or on a bend
    # its far end would reach the lane.
    for x, z, yaw, side in place.beside(16, 4, 20, 10, chance=0.6):
        out.append(P.dune(dune(), x, z, yaw + 90, rng.uniform(12, 20), rng.uniform(1.5, 3)))
    return out


def desert_skyline(track, place):
    rng = place.rng
    out = []
    dune = numbered("Far Dune")
    for x, z, yaw in place.ring(55, 24, 10):
        out.append(P.dune(dune(), x, z, yaw + 90, rng.uniform(30, 50), rng.uniform(4, 8)))
    mesa = numbered("Mesa")
    for x, z, yaw in place.ring(130, 38, 18):
        out.append(P.mesa(mesa(), x, z, yaw, rng.uniform(30, 55), rng.uniform(18, 38), rng.choice(["Mesa", "MesaFar"])))
    return out


def desert(waypoints, avoid=()):
    return dressing("desert", waypoints, avoid, lambda t, p: desert_props(t, p) + desert_skyline(t, p))


# ---------------------------------------------------------------------------------------------
# Night: the village after dark, its windows lit and street lamps along the lane, the town's
# lit blocks and dark hills beyond.

def night_props(track, place):
    out = village_props(track, place, lit=True)
    lamp = numbered("Lamp")
    for x, z, yaw, side in place.beside(12, 0, 0.3, 1.8, chance=1.0):
        out.append(P.street_lamp(lamp(), x, z, yaw))
    return out


def night_skyline(track, place):
    rng = place.rng
    out = []
    name = numbered("Town Block")
    for x, z, yaw in place.ring(80, 22, 9):
        out.append(P.block(name(), x, z, yaw, rng.uniform(10, 18), rng.uniform(10, 30), rng.uniform(10, 16), "NightBlock",
                           roof=False))
    hill = numbered("Hill")
    for x, z, yaw in place.ring(150, 40, 20):
        out.append(P.hill(hill(), x, z, rng.uniform(60, 100), rng.uniform(20, 34), "Hill", yaw))
    return out


def night(waypoints, avoid=()):
    return dressing("night", waypoints, avoid, lambda t, p: night_props(t, p) + night_skyline(t, p))


# ---------------------------------------------------------------------------------------------

SETTINGS = {
    "village": Setting(DAY, plain_ground("GroundVillage"), village, "RoadVillage"),
    "farm": Setting(GOLDEN, plain_ground("GroundFarm"), farm, "RoadFarm"),
    "fortress": Setting(STONE_DAY, plain_ground("GroundFortress"), fortress, "RoadFortress"),
    "docks": Setting(SEA, plain_ground("GroundDocks"), docks, "RoadDocks"),
    "rooftops": Setting(CITY, roof_ground, rooftops, "RoadRoof"),
    "snow": Setting(WINTER, plain_ground("GroundSnow"), snow, "RoadSnow"),
    "desert": Setting(DESERT, plain_ground("GroundDesert"), desert, "RoadDesert",
                      {"color": "#fff0d6", "intensity": 1.1}),
    "night": Setting(NIGHT, plain_ground("GroundNight"), night, "RoadNight", dict(MOON)),
}
