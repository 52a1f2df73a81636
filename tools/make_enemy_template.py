#!/usr/bin/env python3
"""Writes assets/templates/enemies/EnemyBasic.json: the enemy character, an active ragdoll of 15
rigid bodies on configurable joints, dressed in primitives. Run from the repository root.

The body is laid out here facing +Z (right is +X, feet on y = 0) and then turned half a circle
inside the template, so a character placed without rotation looks along world -Z, back down the
rig's track. That matters: the lock-on turns the root joint relative to the root's starting
orientation, and it only faces the player from that starting orientation."""
import json

# --- Look -------------------------------------------------------------------------------------
SHIRT, PANTS, SKIN, SHOES, FACE = "EnemyRed", "GunDark", "Skin", "BarrelBand", "Face"

# --- Body: (name, tag, parent, centre, collider, mass, anchor, limits, mesh) ---------------------
# collider: ("box", [x, y, z]) | ("sphere", r) | ("capsule", r, height)
# limits: (lowX, highX, y, z) in degrees. A positive X swings a hanging part forward (knee up,
# arm forward) and tips an upright part back; a knee folds with negative X.
# mesh: (primitive, scale, material, offset)
LIMB = 500
# Proportions, masses and ranges are tuned against the physics step as it is: a joint's limits
# hold against its own drive, and the root's balance drive has the last word, so the root stays
# upright through a step instead of leaning back with the lifted leg. The stepping leg clears
# the ground by itself: knees fold to 92 degrees, hips flex to 62. The upper body is light
# enough for a character that landed crouched to straighten on its 500 drives.
PARTS = [
    ("APR_Root", "Root", None, [0, 1.02, 0], ("box", [0.34, 0.22, 0.22]), 11.2, None, None,
     ("roundedBox", [0.38, 0.26, 0.27], PANTS, [0, 0, 0])),
    ("APR_Body", "Body", "APR_Root", [0, 1.39, 0], ("box", [0.38, 0.46, 0.24]), 10.2, [0, -0.23, 0], (-30, 30, 25, 25),
     ("roundedBox", [0.44, 0.52, 0.3], SHIRT, [0, 0, 0])),
    ("APR_Head", "Head", "APR_Body", [0, 1.83, 0], ("sphere", 0.2), 4.2, [0, -0.21, 0], (-40, 40, 45, 30),
     ("sphere", [0.46, 0.44, 0.44], SKIN, [0, 0.01, 0])),
    ("APR_UpperRightArm", "HandR", "APR_Body", [0.27, 1.47, 0], ("capsule", 0.06, 0.32), 2.5, [0, 0.15, 0], (-60, 120, 60, 80),
     ("capsule", [0.14, 0.17, 0.14], SHIRT, [0, 0, 0])),
    ("APR_LowerRightArm", "HandR", "APR_UpperRightArm", [0.27, 1.16, 0], ("capsule", 0.055, 0.3), 2, [0, 0.15, 0], (-5, 130, 20, 10),
     ("capsule", [0.11, 0.155, 0.11], SKIN, [0, 0, 0])),
    ("APR_RightHand", "HandR", "APR_LowerRightArm", [0.27, 0.95, 0], ("sphere", 0.065), 0.7, [0, 0.06, 0], (-40, 40, 20, 20),
     ("sphere", [0.15, 0.15, 0.15], SKIN, [0, 0, 0])),
    ("APR_UpperLeftArm", "HandL", "APR_Body", [-0.27, 1.47, 0], ("capsule", 0.06, 0.32), 2.5, [0, 0.15, 0], (-60, 120, 60, 80),
     ("capsule", [0.14, 0.17, 0.14], SHIRT, [0, 0, 0])),
    ("APR_LowerLeftArm", "HandL", "APR_UpperLeftArm", [-0.27, 1.16, 0], ("capsule", 0.055, 0.3), 2, [0, 0.15, 0], (-5, 130, 20, 10),
     ("capsule", [0.11, 0.155, 0.11], SKIN, [0, 0, 0])),
    ("APR_LeftHand", "HandL", "APR_LowerLeftArm", [-0.27, 0.95, 0], ("sphere", 0.065), 0.7, [0, 0.06, 0], (-40, 40, 20, 20),
     ("sphere", [0.15, 0.15, 0.15], SKIN, [0, 0, 0])),
    ("APR_UpperRightLeg", "FootR", "APR_Root", [0.1, 0.6825, 0], ("capsule", 0.075, 0.475), 5.6, [0, 0.2375, 0], (-22, 62, 20, 20),
     ("capsule", [0.17, 0.2525, 0.17], PANTS, [0, 0, 0])),
    ("APR_LowerRightLeg", "FootR", "APR_UpperRightLeg", [0.1, 0.2575, 0], ("capsule", 0.065, 0.415), 5.3, [0, 0.2075, 0], (-92, 2, 10, 10),
     ("capsule", [0.14, 0.2175, 0.14], PANTS, [0, 0, 0])),
    ("APR_RightFoot", "FootR", "APR_LowerRightLeg", [0.1, 0.04, 0.025], ("box", [0.12, 0.08, 0.25]), 1.5, [0, 0.03, -0.025], (-30, 30, 10, 15),
     ("roundedBox", [0.14, 0.1, 0.27], SHOES, [0, 0.005, 0.005])),
    ("APR_UpperLeftLeg", "FootL", "APR_Root", [-0.1, 0.6825, 0], ("capsule", 0.075, 0.475), 5.6, [0, 0.2375, 0], (-22, 62, 20, 20),
     ("capsule", [0.17, 0.2525, 0.17], PANTS, [0, 0, 0])),
    ("APR_LowerLeftLeg", "FootL", "APR_UpperLeftLeg", [-0.1, 0.2575, 0], ("capsule", 0.065, 0.415), 5.3, [0, 0.2075, 0], (-92, 2, 10, 10),
     ("capsule", [0.14, 0.2175, 0.14], PANTS, [0, 0, 0])),
    ("APR_LeftFoot", "FootL", "APR_LowerLeftLeg", [-0.1, 0.04, 0.025], ("box", [0.12, 0.08, 0.25]), 1.5, [0, 0.03, -0.025], (-30, 30, 10, 15),
     ("roundedBox", [0.14, 0.1, 0.27], SHOES, [0, 0.005, 0.005])),
]

# The 13 jointed parts the controller knows, by field name.
CONTROLLER_PARTS = {
    "Root": "APR_Root", "Body": "APR_Body", "Head": "APR_Head",
    "UpperRightArm": "APR_UpperRightArm", "LowerRightArm": "APR_LowerRightArm",
    "UpperLeftArm": "APR_UpperLeftArm", "LowerLeftArm": "APR_LowerLeftArm",
    "UpperRightLeg": "APR_UpperRightLeg", "LowerRightLeg": "APR_LowerRightLeg",
    "UpperLeftLeg": "APR_UpperLeftLeg", "LowerLeftLeg": "APR_LowerLeftLeg",
    "RightFoot": "APR_RightFoot", "LeftFoot": "APR_LeftFoot",
}

ROOT_SPRING = 5000
MOVE_SPEED = 2.2
# The controller's downward push on the feet. It lands on the right foot and on the upper left
# leg (part-table entries 11 and 12), and at 14 the left leg still lifts as high as the right.
FEET_MOUNT_FORCE = 14


def turned(p):
    """The layout position turned half a circle about Y."""
    return [round(-p[0], 4), p[1], round(-p[2], 4)]


def pid(name):
    return name[4:].lower()


def drive(spring):
    return {"positionSpring": spring, "positionDamper": 0, "maximumForce": "inf"}


def collider(shape):
    if shape[0] == "box":
        return {"type": "BoxCollider", "fields": {"size": shape[1]}}
    if shape[0] == "sphere":
        return {"type": "SphereCollider", "fields": {"radius": shape[1]}}
    return {"type": "CapsuleCollider", "fields": {"radius": shape[1], "height": shape[2], "direction": 1}}


def mesh(name, primitive, scale, material, offset, rotation=None, shadows=True):
    o = {"name": name, "position": offset, "scale": scale,
         "components": [{"type": "MeshRenderer", "fields": {"mesh": primitive, "materials": [material],
                                                            **({} if shadows else {"castShadows": False})}}]}
    if rotation is not None:
        o["rotation"] = rotation
    return o


def joint(parent, anchor, limits):
    if parent is None:
        # Holds the root's world orientation; it moves freely.
        return {"type": "ConfigurableJoint", "fields": {
            "angularXDrive": drive(ROOT_SPRING), "angularYZDrive": drive(ROOT_SPRING)}}
    low, high, y, z = limits
    return {"type": "ConfigurableJoint", "fields": {
        "connectedBody": "#" + pid(parent), "anchor": anchor, "axis": [1, 0, 0], "secondaryAxis": [0, 1, 0],
        "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked",
        "angularXMotion": "Limited", "angularYMotion": "Limited", "angularZMotion": "Limited",
        "lowAngularXLimit": low, "highAngularXLimit": high, "angularYLimit": y, "angularZLimit": z,
        "angularXDrive": drive(LIMB), "angularYZDrive": drive(LIMB)}}


def stun_effect():
    stars = []
    for i, (x, z) in enumerate([(0.2, 0), (-0.1, 0.17), (-0.1, -0.17)]):
        stars.append(mesh(f"Star {i + 1}", "sphere", [0.09, 0.09, 0.09], "Gold", [x, 0, z], shadows=False))
    return {"name": "StunHolder", "position": [0, 0.33, 0], "children": [
        {"name": "StunEffect", "active": False, "children": stars}]}


def part(row):
    name, tag, parent, centre, shape, mass, anchor, limits, look = row
    comps = [collider(shape), {"type": "RigidBody", "fields": {"mass": mass, "angularDrag": 0.05, "interpolation": "Interpolate"}},
             joint(parent, anchor, limits)]
    children = []
    if name == "APR_Root":
        children += [{"name": "LockHelper"},
                     {"name": "RootHandAnchor", "components": [
                         {"type": "RigidBody", "fields": {"mass": 1, "isKinematic": True, "useGravity": False}}]}]
    if name == "APR_Head":
        children += [stun_effect(), {"name": "SwayPoint", "position": [0.07, 0, 0.03]},
                     mesh("Face", "quad", [0.36, 0.36, 0.36], FACE, [0, 0.02, 0.226], rotation=[0, 180, 0], shadows=False)]
    if name in ("APR_RightFoot", "APR_LeftFoot"):
        comps.append({"type": "FeetContact", "fields": {"APR_Player": "#self", "_groundLayer": ["Ground"]}})
    primitive, scale, material, offset = look
    children.append(mesh("Mesh", primitive, scale, material, offset))
    return {"id": pid(name), "name": name, "tag": tag, "position": turned(centre), "rotation": [0, 180, 0],
            "components": comps, "children": children}


def template():
    apr = {name: "#" + pid(obj) for name, obj in CONTROLLER_PARTS.items()}
    apr.update({"RightHand": "#righthand", "LeftHand": "#lefthand", "moveSpeed": MOVE_SPEED,
                "FeetMountForce": FEET_MOUNT_FORCE})
    return {
        "//": "The enemy character: an active ragdoll of 15 parts in part-table order. It looks along -Z when "
              "placed without rotation; place it unrotated. Made by tools/make_enemy_template.py.",
        "id": "self", "name": "Enemy", "tag": "Enemy", "layer": "Enemy",
        "components": [{"type": "Enemy"}, {"type": "APRController", "fields": apr}],
        "children": [part(p) for p in PARTS],
    }


def set_layer(o, layer):
    o["layer"] = layer
    for c in o.get("children", []):
        set_layer(c, layer)


doc = template()
set_layer(doc, "Enemy")
with open("assets/templates/enemies/EnemyBasic.json", "w") as f:
    json.dump(doc, f, indent=1)
    f.write("\n")
