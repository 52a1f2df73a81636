"""The settings' dressing as models made of primitives: houses, barns, walls, boats, pines, ...
Each piece stands on the ground at its origin with its front toward +Z, and is a handful of
large parts (materials from assets/materials.json), so a level of them stays a few hundred
instances in a few dozen instanced draws. None carries a collider."""
from scenegen import mr, obj


def part(name, pos, scale, mesh, mat, rot=None, shadow=True):
    return obj(name, pos, rot, scale, [mr(mesh, mat, castShadows=shadow)])


def piece(name, x, z, yaw, parts, s=1.0, y=0.0):
    return obj(name, [x, y, z], [0, round(yaw, 1), 0], None if s == 1.0 else [s, s, s], children=parts)


# ---------------------------------------------------------------------------------------------
# Country: trees, hedges, fences, houses, the church, hills.


def round_tree(name, x, z, s=1.0, yaw=0, leaf="Tree"):
    return piece(name, x, z, yaw, [
        part("Trunk", [0, 0.9, 0], [0.4, 0.9, 0.4], "cylinder", "Trunk"),
        part("Canopy", [0, 2.6, 0], [2.4, 2.3, 2.4], "sphere", leaf),
        part("Canopy 2", [0.5, 3.5, 0.2], [1.5, 1.4, 1.5], "sphere", leaf),
    ], s)


def pine(name, x, z, s=1.0, yaw=0, snow=False, far=False):
    """A pine of three tiers; a far one (the skyline's forest) is only its tiers and cap."""
    parts = [] if far else [part("Trunk", [0, 0.6, 0], [0.35, 0.6, 0.35], "cylinder", "Trunk")]
    for i, (y, w) in enumerate(((1.9, 2.6), (3.1, 2.0), (4.2, 1.4))):
        parts.append(part(f"Tier {i}", [0, y, 0], [w, 0.8, w], "cone", "Pine", shadow=not far))
    if snow:
        parts.append(part("Cap", [0, 4.55, 0], [0.95, 0.45, 0.95], "cone", "Snowman", shadow=not far))
        if not far:
            parts.append(part("Drift", [0, 1.45, 0], [2.3, 0.25, 2.3], "cone", "Snowman", shadow=False))
    return piece(name, x, z, yaw, parts, s)


def hedge(name, x, z, yaw, length):
    return piece(name, x, z, yaw, [part("Hedge", [0, 0.6, 0], [length, 1.2, 1.1], "roundedBox", "Hedge")])


def fence(name, x, z, yaw, length, mat="FenceWhite"):
    """A rail fence along its local X."""
    n = max(2, int(length / 2.5) + 1)
    parts = [part("Rail", [0, 0.75, 0], [length, 0.12, 0.08], "box", mat),
             part("Rail 2", [0, 0.4, 0], [length, 0.12, 0.08], "box", mat)]
    for i in range(n):
        parts.append(part(f"Post {i}", [-length / 2 + i * length / (n - 1), 0.5, 0], [0.16, 1.0, 0.16], "box", mat))
    return piece(name, x, z, yaw, parts)


def house(name, x, z, yaw, wall="HouseYellow", roof="RoofTiles", lit=False, s=1.0):
    window = "WindowLit" if lit else "Glass"
    return piece(name, x, z, yaw, [
        part("Walls", [0, 1.5, 0], [4.4, 3.0, 4.0], "roundedBox", wall),
        part("Roof", [0, 3.9, 0], [4.9, 1.8, 4.4], "wedge", roof, rot=[0, 90, 0]),
        part("Chimney", [1.2, 4.3, -0.8], [0.5, 1.4, 0.5], "box", "Chimney"),
        part("Door", [0, 0.9, 2.01], [0.9, 1.8, 0.08], "box", "Timber"),
        part("Window", [1.3, 1.9, 2.01], [0.8, 0.7, 0.08], "box", window),
        part("Window 2", [-1.3, 1.9, 2.01], [0.8, 0.7, 0.08], "box", window),
    ], s)


def church(name, x, z, yaw, lit=False):
    window = "WindowLit" if lit else "Glass"
    return piece(name, x, z, yaw, [
        part("Nave", [0, 2.5, -3], [5, 5, 9], "roundedBox", "Plaster"),
        part("Nave Roof", [0, 6.0, -3], [5.6, 2.4, 9.4], "wedge", "RoofTilesBlue"),
        part("Tower", [0, 5, 2.6], [3, 10, 3], "roundedBox", "Plaster"),
        part("Clock", [0, 8.2, 4.12], [1.2, 1.2, 0.1], "cylinder", "Gold", rot=[90, 0, 0]),
        part("Belfry", [0, 6.4, 4.12], [0.9, 1.4, 0.1], "box", window),
        part("Spire", [0, 12.5, 2.6], [3.2, 2.5, 3.2], "cone", "Steeple"),
        part("Door", [0, 1.1, 4.12], [1.2, 2.2, 0.1], "box", "Timber"),
    ])


def hill(name, x, z, w, h, mat="Hill", yaw=0):
    """A soft hill: a squashed sphere half sunk into the ground."""
    return piece(name, x, z, yaw, [part("Hill", [0, 0, 0], [w, h * 2, w * 0.75], "sphere", mat, shadow=False)])


def mountain(name, x, z, w, h, snow=True, mat="Mountain", yaw=0):
    parts = [part("Rock", [0, h / 2, 0], [w, h / 2, w], "cone", mat, shadow=False)]
    if snow:
        parts.append(part("Snow", [0, h * 0.82, 0], [w * 0.37, h * 0.19, w * 0.37], "cone", "MountainSnow", shadow=False))
    return piece(name, x, z, yaw, parts)


# ---------------------------------------------------------------------------------------------
# Farm.


def field(name, x, z, yaw, w, l, mat="Field", lift=0.0):
    """A strip of crops, flat on the ground."""
    return piece(name, x, z, yaw, [part("Crops", [0, 0.04 + lift / 2, 0], [w, 0.08 + lift, l], "box", mat, shadow=False)])


def barn(name, x, z, yaw):
    return piece(name, x, z, yaw, [
        part("Walls", [0, 2.2, 0], [7, 4.4, 8], "box", "BarnRed"),
        part("Roof", [0, 5.6, 0], [7.8, 2.4, 8.6], "wedge", "RoofTilesBlue", rot=[0, 90, 0]),
        part("Door", [0, 1.5, 4.03], [2.6, 3.0, 0.08], "box", "BarnRed"),
        part("Trim", [0, 1.5, 4.08], [0.18, 3.6, 0.05], "box", "FenceWhite", rot=[0, 0, 38]),
        part("Trim 2", [0, 1.5, 4.08], [0.18, 3.6, 0.05], "box", "FenceWhite", rot=[0, 0, -38]),
        part("Frame", [0, 1.5, 4.06], [2.9, 3.2, 0.04], "box", "FenceWhite"),
        part("Loft", [0, 5.0, 4.03], [1.2, 1.0, 0.08], "box", "Glass"),
    ])


def silo(name, x, z, yaw=0, h=9.0):
    return piece(name, x, z, yaw, [
        part("Tank", [0, h / 2, 0], [3, h / 2, 3], "cylinder", "SiloMetal"),
        part("Dome", [0, h, 0], [3, 2.2, 3], "sphere", "RoofTiles"),
        part("Band", [0, h * 0.3, 0], [3.08, 0.12, 3.08], "cylinder", "Rail"),
        part("Band 2", [0, h * 0.65, 0], [3.08, 0.12, 3.08], "cylinder", "Rail"),
    ])


def hay_bales(name, x, z, yaw):
    return piece(name, x, z, yaw, [
        part("Bale", [0, 0.7, 0], [1.4, 0.7, 1.4], "cylinder", "Hay", rot=[0, 0, 90]),
        part("Bale 2", [1.6, 0.7, 0.3], [1.4, 0.7, 1.4], "cylinder", "Hay", rot=[0, 20, 90]),
        part("Bale 3", [0.8, 2.0, 0.1], [1.4, 0.7, 1.4], "cylinder", "Hay", rot=[0, 10, 90]),
    ])


def windmill(name, x, z, yaw):
    return piece(name, x, z, yaw, [
        part("Tower", [0, 4, 0], [3.2, 4, 3.2], "cone", "Plaster"),
        part("Cap", [0, 7.4, 0], [1.8, 1.4, 1.8], "sphere", "RoofTiles"),
        part("Hub", [0, 7.2, 1.0], [0.5, 0.3, 0.5], "cylinder", "Timber", rot=[90, 0, 0]),
        part("Sail", [0, 7.2, 1.2], [0.7, 9, 0.08], "box", "Sail", rot=[0, 0, 30]),
        part("Sail 2", [0, 7.2, 1.2], [0.7, 9, 0.08], "box", "Sail", rot=[0, 0, 120]),
    ])


# ---------------------------------------------------------------------------------------------
# Fortress.


def castle_wall(name, x, z, yaw, length, h=5.0):
    """A length of curtain wall along its local X with merlons on top."""
    n = max(2, int(length / 2.2))
    parts = [part("Wall", [0, h / 2, 0], [length, h, 1.6], "box", "Stone")]
    for i in range(n):
        parts.append(part(f"Merlon {i}", [-length / 2 + (i + 0.5) * length / n, h + 0.5, 0], [length / n * 0.55, 1.0, 1.7],
                          "box", "Stone"))
    return piece(name, x, z, yaw, parts)


def castle_tower(name, x, z, yaw, h=10.0, roof="RoofTilesBlue", banner="BannerRed"):
    return piece(name, x, z, yaw, [
        part("Tower", [0, h / 2, 0], [4.4, h / 2, 4.4], "cylinder", "Stone"),
        part("Rim", [0, h + 0.4, 0], [5.2, 0.4, 5.2], "cylinder", "StoneDark"),
        part("Roof", [0, h + 2.6, 0], [5.4, 2.0, 5.4], "cone", roof),
        part("Pole", [0, h + 5.2, 0], [0.1, 1.0, 0.1], "cylinder", "Rail"),
        part("Flag", [0.7, h + 5.7, 0], [1.4, 0.8, 0.06], "box", banner),
        part("Slit", [0, h * 0.6, 2.2], [0.35, 1.2, 0.1], "box", "GunDark"),
    ])


def banner_post(name, x, z, yaw, mat="BannerRed"):
    return piece(name, x, z, yaw, [
        part("Pole", [0, 2.5, 0], [0.14, 2.5, 0.14], "cylinder", "Timber"),
        part("Bar", [0, 4.8, 0], [1.6, 0.1, 0.1], "box", "Timber"),
        part("Banner", [0, 3.6, 0.05], [1.4, 2.3, 0.06], "box", mat),
        part("Tip", [0, 5.1, 0], [0.3, 0.3, 0.3], "sphere", "Gold"),
    ])


def keep(name, x, z, yaw):
    return piece(name, x, z, yaw, [
        part("Keep", [0, 8, 0], [14, 16, 12], "box", "Stone", shadow=False),
        part("Roof", [0, 18.5, 0], [15, 5, 13], "wedge", "RoofTilesBlue", shadow=False),
        part("Tower", [-8, 11, 0], [5, 11, 5], "cylinder", "Stone", shadow=False),
        part("Tower Roof", [-8, 25, 0], [6, 3, 6], "cone", "RoofTiles", shadow=False),
        part("Tower 2", [8, 9, 0], [5, 9, 5], "cylinder", "Stone", shadow=False),
        part("Tower 2 Roof", [8, 20.5, 0], [6, 2.5, 6], "cone", "RoofTiles", shadow=False),
        part("Flag", [-7.2, 29, 0], [2.4, 1.4, 0.1], "box", "BannerRed", shadow=False),
    ])


# ---------------------------------------------------------------------------------------------
# Docks.


def crates(name, x, z, yaw, rng):
    parts = []
    for i in range(rng.randint(2, 4)):
        s = rng.uniform(1.1, 1.6)
        mat = "Crate" if rng.random() < 0.6 else "CrateGreen"
        px, pz = (i % 2) * 1.7 - 0.8, (i // 2) * 1.7 - 0.8
        parts.append(part(f"Crate {i}", [px, s / 2, pz], [s, s, s], "roundedBox", mat, rot=[0, rng.uniform(-15, 15), 0]))
    parts.append(part("Top", [0, parts[0]["scale"][1] + 0.6, -0.8], [1.2, 1.2, 1.2], "roundedBox", "Crate", rot=[0, 25, 0]))
    return piece(name, x, z, yaw, parts)


CRANE_REACH = 16   # how far the jib reaches from the crane's middle, along its local -X


def crane(name, x, z, yaw):
    return piece(name, x, z, yaw, [
        part("Leg", [-1.6, 6, -1.6], [0.5, 12, 0.5], "box", "CraneYellow"),
        part("Leg 2", [1.6, 6, -1.6], [0.5, 12, 0.5], "box", "CraneYellow"),
        part("Leg 3", [-1.6, 6, 1.6], [0.5, 12, 0.5], "box", "CraneYellow"),
        part("Leg 4", [1.6, 6, 1.6], [0.5, 12, 0.5], "box", "CraneYellow"),
        part("Cab", [0, 12.8, 0], [4, 2.2, 4], "box", "CraneYellow"),
        part("Cab Window", [0, 13, 2.02], [2.6, 1, 0.06], "box", "Glass"),
        part("Jib", [-7, 14.3, 0], [18, 0.8, 0.9], "box", "CraneYellow"),
        part("Counterweight", [3.8, 13.8, 0], [2.2, 1.8, 1.6], "box", "GunDark"),
        part("Cable", [-14, 11.3, 0], [0.06, 6, 0.06], "box", "GunDark"),
        part("Hook", [-14, 8.2, 0], [0.6, 0.6, 0.6], "sphere", "BarrelBand"),
    ])


def boat(name, x, z, yaw, hull="HullRed", s=1.0):
    return piece(name, x, z, yaw, [
        part("Hull", [0, 0.5, 0], [3.2, 1.6, 8.5], "roundedBox", hull),
        part("Deck", [0, 1.32, 0], [2.8, 0.1, 8.0], "box", "Crate"),
        part("Cabin", [0, 2.0, -1.5], [2.2, 1.4, 2.4], "roundedBox", "Sail"),
        part("Cabin Window", [0, 2.2, -0.28], [1.6, 0.5, 0.06], "box", "Glass"),
        part("Mast", [0, 5.0, 1.2], [0.2, 3.8, 0.2], "cylinder", "Trunk"),
        part("Sail", [0, 5.0, 2.6], [0.06, 5.5, 2.6], "wedge", "Sail", rot=[90, 0, 0]),
    ], s, y=-0.4)


def lighthouse(name, x, z, yaw):
    parts = []
    for i in range(5):
        parts.append(part(f"Band {i}", [0, 1.6 + i * 3.2, 0], [4.2 - i * 0.35, 1.6, 4.2 - i * 0.35], "cylinder",
                          "HullRed" if i % 2 == 0 else "Sail"))
    parts += [
        part("Gallery", [0, 16.3, 0], [3.6, 0.3, 3.6], "cylinder", "GunDark"),
        part("Lamp", [0, 17.6, 0], [2.0, 1.2, 2.0], "cylinder", "LampGlow"),
        part("Cap", [0, 19.6, 0], [2.8, 0.9, 2.8], "cone", "HullRed"),
        part("Rock", [0, 0, 0], [9, 3, 8], "sphere", "Rock"),
    ]
    return piece(name, x, z, yaw, parts)


def warehouse(name, x, z, yaw, mat="Warehouse", s=1.0):
    return piece(name, x, z, yaw, [
        part("Shed", [0, 3.5, 0], [12, 7, 9], "box", mat),
        part("Roof", [0, 8.1, 0], [12.6, 2.2, 9.6], "wedge", "StoneDark", rot=[0, 90, 0]),
        part("Door", [0, 2.4, 4.52], [4.5, 4.8, 0.08], "box", "BarrelBand"),
        part("Sign", [0, 5.8, 4.55], [6, 1, 0.06], "box", "CraneYellow"),
    ], s)


def bollards(name, x, z, yaw, length):
    n = max(2, int(length / 4))
    return piece(name, x, z, yaw, [
        part(f"Bollard {i}", [-length / 2 + i * length / (n - 1), 0.35, 0], [0.45, 0.35, 0.45], "cylinder", "BarrelBand")
        for i in range(n)])


# ---------------------------------------------------------------------------------------------
# Rooftops.


def chimney_stack(name, x, z, yaw):
    return piece(name, x, z, yaw, [
        part("Stack", [0, 1.4, 0], [1.6, 2.8, 1.0], "box", "Chimney"),
        part("Pot", [-0.4, 3.0, 0], [0.35, 0.3, 0.35], "cylinder", "RoofTiles"),
        part("Pot 2", [0.4, 3.0, 0], [0.35, 0.3, 0.35], "cylinder", "RoofTiles"),
    ])


def water_tank(name, x, z, yaw):
    return piece(name, x, z, yaw, [
        part("Leg", [-1.1, 1.5, -1.1], [0.2, 3, 0.2], "box", "Antenna"),
        part("Leg 2", [1.1, 1.5, -1.1], [0.2, 3, 0.2], "box", "Antenna"),
        part("Leg 3", [-1.1, 1.5, 1.1], [0.2, 3, 0.2], "box", "Antenna"),
        part("Leg 4", [1.1, 1.5, 1.1], [0.2, 3, 0.2], "box", "Antenna"),
        part("Tank", [0, 4.6, 0], [3.2, 1.6, 3.2], "cylinder", "TankWood"),
        part("Roof", [0, 6.8, 0], [3.5, 0.6, 3.5], "cone", "StoneDark"),
    ])


def antenna(name, x, z, yaw, h=7.0):
    return piece(name, x, z, yaw, [
        part("Mast", [0, h / 2, 0], [0.12, h / 2, 0.12], "cylinder", "Antenna"),
        part("Bar", [0, h * 0.75, 0], [2.2, 0.08, 0.08], "box", "Antenna"),
        part("Bar 2", [0, h * 0.9, 0], [1.4, 0.08, 0.08], "box", "Antenna"),
        part("Light", [0, h + 0.1, 0], [0.3, 0.3, 0.3], "sphere", "HullRed"),
        part("Dish", [0.4, h * 0.5, 0.3], [1.0, 0.25, 1.0], "sphere", "SiloMetal", rot=[60, 0, 0]),
    ])


def roof_unit(name, x, z, yaw):
    return piece(name, x, z, yaw, [
        part("Unit", [0, 0.7, 0], [2.4, 1.4, 1.6], "roundedBox", "SiloMetal"),
        part("Fan", [0, 1.42, 0], [1.2, 0.05, 1.2], "cylinder", "BarrelBand"),
        part("Skylight", [3, 0.4, 0], [2.2, 0.8, 2.2], "wedge", "Glass"),
    ])


def block(name, x, z, yaw, w, h, d, mat="BlockPeach", base=0.0, roof=True):
    """A city block standing from `base` (the street, below a roof level) up `h` units."""
    parts = [part("Block", [0, base + h / 2, 0], [w, h, d], "box", mat, shadow=False)]
    if roof:
        parts.append(part("Roof", [0, base + h + 0.3, 0], [w + 0.4, 0.6, d + 0.4], "box", "Parapet", shadow=False))
    return piece(name, x, z, yaw, parts)


# ---------------------------------------------------------------------------------------------
# Snow.


def snowman(name, x, z, yaw):
    return piece(name, x, z, yaw, [
        part("Base", [0, 0.8, 0], [1.7, 1.6, 1.7], "sphere", "Snowman"),
        part("Body", [0, 2.1, 0], [1.25, 1.2, 1.25], "sphere", "Snowman"),
        part("Head", [0, 3.1, 0], [0.9, 0.9, 0.9], "sphere", "Snowman"),
        part("Nose", [0, 3.1, 0.6], [0.16, 0.25, 0.16], "cone", "Carrot", rot=[90, 0, 0]),
        part("Hat", [0, 3.65, 0], [0.7, 0.35, 0.7], "cylinder", "GunDark"),
        part("Brim", [0, 3.42, 0], [1.0, 0.04, 1.0], "cylinder", "GunDark"),
        part("Scarf", [0, 2.62, 0], [1.0, 0.12, 1.0], "cylinder", "Scarf"),
    ])


def ice_rocks(name, x, z, yaw, rng):
    parts = []
    for i in range(3):
        s = rng.uniform(1.2, 2.4)
        parts.append(part(f"Ice {i}", [i * 1.6 - 1.6, s * 0.35, rng.uniform(-0.8, 0.8)], [s, s * 1.3, s * 0.9], "box", "Ice",
                          rot=[rng.uniform(-20, 20), rng.uniform(0, 90), rng.uniform(-25, 25)]))
    return piece(name, x, z, yaw, parts)


def drift(name, x, z, yaw, w):
    return piece(name, x, z, yaw, [part("Drift", [0, 0, 0], [w, 0.9, w * 0.5], "sphere", "Snowman", shadow=False)])


# ---------------------------------------------------------------------------------------------
# Desert.


def cactus(name, x, z, yaw, s=1.0):
    return piece(name, x, z, yaw, [
        part("Trunk", [0, 1.8, 0], [0.8, 1.8, 0.8], "capsule", "Cactus"),
        part("Arm", [0.75, 1.6, 0], [0.45, 0.35, 0.45], "capsule", "Cactus", rot=[0, 0, 90]),
        part("Arm Up", [1.05, 2.3, 0], [0.45, 0.6, 0.45], "capsule", "Cactus"),
        part("Arm 2", [-0.7, 2.2, 0], [0.4, 0.3, 0.4], "capsule", "Cactus", rot=[0, 0, 90]),
        part("Arm 2 Up", [-0.95, 2.75, 0], [0.4, 0.45, 0.4], "capsule", "Cactus"),
        part("Flower", [0, 3.55, 0], [0.35, 0.2, 0.35], "sphere", "Balloon"),
    ], s)


def mesa(name, x, z, yaw, w, h, mat="Mesa"):
    return piece(name, x, z, yaw, [
        part("Mesa", [0, h / 2, 0], [w, h / 2, w * 0.7], "cylinder", mat, shadow=False),
        part("Top", [0, h + 0.5, 0], [w * 0.85, 0.5, w * 0.6], "cylinder", mat, shadow=False),
        part("Scree", [0, 0, 0], [w * 1.25, h * 0.5, w * 0.9], "sphere", mat, shadow=False),
    ])


def dune(name, x, z, yaw, w, h):
    return piece(name, x, z, yaw, [part("Dune", [0, 0, 0], [w, h * 2, w * 0.45], "sphere", "Dune", shadow=False)])


def palm(name, x, z, yaw, s=1.0):
    parts = [part("Trunk", [0.3, 2.4, 0], [0.45, 2.5, 0.45], "cylinder", "PalmTrunk", rot=[0, 0, -7])]
    for i in range(5):
        parts.append(part(f"Leaf {i}", [0.6, 4.9, 0], [3.6, 0.1, 0.9], "roundedBox", "Palm", rot=[0, i * 72, -18]))
    parts.append(part("Coconuts", [0.6, 4.6, 0], [0.7, 0.5, 0.7], "sphere", "Trunk"))
    return piece(name, x, z, yaw, parts, s)


def oasis(name, x, z, yaw):
    return piece(name, x, z, yaw, [
        part("Pond", [0, 0.03, 0], [9, 0.03, 6], "cylinder", "Oasis", shadow=False),
        part("Bank", [0, 0.0, 0], [10.4, 0.5, 7.2], "sphere", "Grass", shadow=False),
    ])


# ---------------------------------------------------------------------------------------------
# Night.


def street_lamp(name, x, z, yaw):
    return piece(name, x, z, yaw, [
        part("Post", [0, 2.2, 0], [0.18, 2.2, 0.18], "cylinder", "LampPost"),
        part("Arm", [0, 4.3, 0.5], [0.12, 0.12, 1.1], "box", "LampPost"),
        part("Hood", [0, 4.35, 1.0], [0.8, 0.3, 0.8], "cone", "LampPost"),
        part("Glow", [0, 4.05, 1.0], [0.55, 0.55, 0.55], "sphere", "LampGlow", shadow=False),
        part("Pool", [0, 0.03, 1.2], [3.2, 0.02, 3.2], "cylinder", "LampPool", shadow=False),
    ])

