"""Walls, their broken copies, the decals nails leave on them, the nail itself and doors.

A wall stands across the track facing the rig (-Z); its stop is the waypoint at which the rig
halts in front of it. The broken copy is the same slab cut into loose blocks. Crack and blood
decals are quads whose shown side is -Z, turned onto the wall's surface by the wall itself."""
from scenegen import comp, mr, obj, write

TEMPLATES = "assets/templates/walls"

WALL_SIZE = (6.0, 3.6, 0.4)  # width, height, thickness
BROKEN_COLUMNS, BROKEN_ROWS = 4, 3
CRACKS = ["Crack_6_pre", "Crack_7_pre", "Crack_8_pre", "Crack_9_pre"]
BLOODS = ["Blood_1_pre", "Blood_2_pre", "Blood_3_pre", "Blood_4_pre"]


def wall_template():
    """Authored as a unit cube scaled to the wall's size: the broken copy takes the wall's scale,
    so its blocks are laid out in the same unit cube."""
    return obj("BrickWall", None, None, list(WALL_SIZE), [
        mr("box", "Wall"),
        comp("RigidBody", isKinematic=True, useGravity=False),
        comp("BoxCollider", size=[1, 1, 1]),
        comp("GX_Wall", brokenWallBlueprint="BrickWallBroken", nailBlueprint="Nail", ForceAmount=900, hitsToDestroy=1),
    ], layer="Wall")


def broken_wall_template():
    """Blocks of the slab, each a loose body: the wall pushes each away from its centre, so the
    blocks sit a little behind the wall's plane to fly away from the rig as well."""
    bw, bh = 1.0 / BROKEN_COLUMNS, 1.0 / BROKEN_ROWS
    blocks = []
    for r in range(BROKEN_ROWS):
        for c in range(BROKEN_COLUMNS):
            x = -0.5 + bw * (c + 0.5)
            y = -0.5 + bh * (r + 0.5)
            blocks.append(obj(f"Block {r}-{c}", [x, y, 0.6], None, [bw * 0.94, bh * 0.94, 1], [
                mr("box", "Wall"), comp("RigidBody", mass=3), comp("BoxCollider", size=[1, 1, 1])], layer="Props"))
    return obj("BrickWallBroken", children=blocks)


def decal(name, material, size):
    """Named by kind ("Crack_Decal", "Blood_Decal") whatever the template, so the placed decals
    of a wall are easy to find."""
    return obj(material + "_Decal", scale=[size, size, 1], layer="Effects", children=[
        obj("Quad", comps=[mr("quad", material, castShadows=False)], layer="Effects")])


def nail_template():
    """Planted half a metre in front of the wall, pointing into it: the trigger reaches the wall
    and holds whatever lies against it around the nail."""
    return obj("Nail", layer="Projectile", comps=[
        comp("RigidBody", isKinematic=True, mass=0.4, useGravity=True),
        comp("BoxCollider", isTrigger=True, size=[1.0, 1.0, 1.3], center=[0, 0, 0.4]),
        comp("AttachedNail", raycastObject="#tip", nailRenderer="#nailModel"),
    ], children=[
        obj("Tip", id="tip"),
        obj("Shaft", [0, 0, 0.3], [90, 0, 0], [0.06, 0.32, 0.06], [mr("cylinder", "Rope")], id="nailModel"),
        obj("Head", [0, 0, 0], [90, 0, 0], [0.2, 0.03, 0.2], [mr("cylinder", "GunDark")]),
    ])


def write_templates():
    write(f"{TEMPLATES}/BrickWall.json", wall_template(), "A breakable wall. Made by tools/make_levels.py.")
    write(f"{TEMPLATES}/BrickWallBroken.json", broken_wall_template(),
          "The broken copy of a wall. Made by tools/make_levels.py.")
    write(f"{TEMPLATES}/Nail.json", nail_template(), "A nail planted in a wall. Made by tools/make_levels.py.")
    for k, name in enumerate(CRACKS):
        write(f"{TEMPLATES}/{name}.json", decal(name, "Crack", 0.3 + 0.04 * k), "A crack decal. Made by tools/make_levels.py.")
    for k, name in enumerate(BLOODS):
        write(f"{TEMPLATES}/{name}.json", decal(name, "Blood", 0.7 + 0.1 * k), "A blood decal. Made by tools/make_levels.py.")


# ---------------------------------------------------------------------------------------------
# In a level.


def wall(name, x, z, stop, hits, yaw=0):
    """A wall at (x, z) holding the rig at `stop` until `hits` shots have struck it."""
    from scenegen import instance
    return instance("BrickWall", name, [x, WALL_SIZE[1] / 2, z], [0, yaw, 0],
                    components=[comp("GX_Wall", hitsToDestroy=hits, positionIndex=stop)])


def door(name, x, z, yaw=0):
    """A double door the rig opens as it comes through: its trigger reaches back toward the rig so
    the leaves swing away before the rig gets there."""
    leaf_w, leaf_h = 1.3, 2.8
    swing = comp("Animator", enabled=False, defaultState="Open", clips=[{"name": "Open", "length": 0.7, "curves": [
        {"path": "Left", "property": "Rotation",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.7, "value": [0, -105, 0]}]},
        {"path": "Right", "property": "Rotation",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.7, "value": [0, 105, 0]}]}]}],
        states=[{"name": "Open", "clip": "Open", "loop": False}])
    frame_h = leaf_h + 0.3
    return obj(name, [x, 0, z], [0, yaw, 0], children=[
        obj("door", comps=[comp("BoxCollider", isTrigger=True, size=[2.8, 3, 4], center=[0, 1.5, -2]), swing],
            children=[
                obj("Left", [-leaf_w, 0, 0], children=[
                    obj("Leaf", [leaf_w / 2, leaf_h / 2, 0], None, [leaf_w - 0.04, leaf_h, 0.12], [mr("roundedBox", "Wood")])]),
                obj("Right", [leaf_w, 0, 0], children=[
                    obj("Leaf", [-leaf_w / 2, leaf_h / 2, 0], None, [leaf_w - 0.04, leaf_h, 0.12], [mr("roundedBox", "Wood")])]),
            ]),
        obj("Post L", [-leaf_w - 0.2, frame_h / 2, 0], None, [0.3, frame_h, 0.4], [mr("roundedBox", "Wall")]),
        obj("Post R", [leaf_w + 0.2, frame_h / 2, 0], None, [0.3, frame_h, 0.4], [mr("roundedBox", "Wall")]),
        obj("Lintel", [0, frame_h + 0.15, 0], None, [2 * leaf_w + 0.7, 0.3, 0.4], [mr("roundedBox", "Roof")]),
    ], layer="Props", components=[comp("GX_Door")])
