"""The gun catalogue: a model template per gun (assets/templates/guns), built from primitives so
that each reads as a different weapon, and the catalogue records every level's loadout holds.
A rig is built per gun and skin, in this order, so gun ids are: 0 Crossbow (wood), 1 Crossbow
(royal), 2 Blaster, 3 Harpoon, 4 Rope Cannon."""
from scenegen import comp, instance, mr, obj

GUNS = "assets/templates/guns"


def skin_ref():
    return comp("GunSkinReference", skinMesh="#skin")


def crossbow():
    # A stocky crossbow: blue body (the skin), wooden limbs bent forward, a golden bolt rail.
    return obj("Crossbow", scale=0.85, comps=[skin_ref()], children=[
        obj("Body", [0, 0, 0.05], None, [0.36, 0.32, 0.72], [mr("roundedBox", "Gun")], id="skin"),
        obj("Stock", [0, -0.05, -0.42], None, [0.26, 0.28, 0.42], [mr("roundedBox", "GunDark")]),
        obj("Rail", [0, 0.14, 0.5], [90, 0, 0], [0.1, 0.5, 0.1], [mr("cylinder", "Gold")]),
        obj("Sight", [0, 0.22, 0.1], None, [0.08, 0.1, 0.22], [mr("roundedBox", "GunDark")]),
        obj("Limb R", [0.33, 0.06, 0.78], [0, -22, 0], [0.62, 0.07, 0.1], [mr("roundedBox", "Wood")]),
        obj("Limb L", [-0.33, 0.06, 0.78], [0, 22, 0], [0.62, 0.07, 0.1], [mr("roundedBox", "Wood")]),
        obj("String", [0, 0.06, 0.62], [0, 90, 0], [0.02, 0.02, 1.1], [mr("box", "Rope")]),
    ])


def blaster():
    # A toy blaster: orange body, a fat blue drum, a yellow muzzle ring and a chunky grip.
    return obj("Blaster", scale=0.85, comps=[skin_ref()], children=[
        obj("Body", [0, 0.02, 0.1], None, [0.4, 0.42, 0.9], [mr("roundedBox", "BlasterOrange")], id="skin"),
        obj("Drum", [0, 0.02, 0.2], [0, 0, 90], [0.46, 0.3, 0.46], [mr("cylinder", "BlasterBlue")]),
        obj("Barrel", [0, 0.08, 0.7], [90, 0, 0], [0.22, 0.3, 0.22], [mr("cylinder", "BlasterBlue")]),
        obj("Muzzle Ring", [0, 0.08, 0.98], [90, 0, 0], [0.3, 0.06, 0.3], [mr("cylinder", "BlasterYellow")]),
        obj("Grip", [0, -0.32, -0.12], [-15, 0, 0], [0.2, 0.42, 0.26], [mr("roundedBox", "BlasterBlue")]),
        obj("Fin", [0, 0.3, -0.05], None, [0.08, 0.16, 0.5], [mr("roundedBox", "BlasterYellow")]),
    ])


def harpoon():
    # A long harpoon gun: teal tube, a steel spearhead with barbs, a coil of rope underneath.
    return obj("Harpoon", scale=0.85, comps=[skin_ref()], children=[
        obj("Tube", [0, 0.04, 0.25], [90, 0, 0], [0.2, 0.75, 0.2], [mr("cylinder", "HarpoonTeal")], id="skin"),
        obj("Head", [0, 0.04, 1.05], [90, 0, 0], [0.16, 0.12, 0.16], [mr("capsule", "Metal")]),
        obj("Barb R", [0.1, 0.04, 0.95], [0, 35, 0], [0.04, 0.04, 0.2], [mr("box", "Metal")]),
        obj("Barb L", [-0.1, 0.04, 0.95], [0, -35, 0], [0.04, 0.04, 0.2], [mr("box", "Metal")]),
        obj("Coil", [0, -0.16, 0.2], [0, 0, 90], [0.26, 0.14, 0.26], [mr("cylinder", "Rope")]),
        obj("Grip", [0, -0.26, -0.3], [-10, 0, 0], [0.16, 0.36, 0.22], [mr("roundedBox", "GunDark")]),
        obj("Butt", [0, 0.02, -0.55], None, [0.24, 0.26, 0.24], [mr("roundedBox", "GunDark")]),
    ])


def rope_cannon():
    # A squat cannon: a short red barrel with gold bands on a dark block, a rope spool on top.
    return obj("RopeCannon", scale=0.85, comps=[skin_ref()], children=[
        obj("Barrel", [0, 0.08, 0.45], [90, 0, 0], [0.46, 0.5, 0.46], [mr("cylinder", "CannonRed")], id="skin"),
        obj("Band", [0, 0.08, 0.82], [90, 0, 0], [0.52, 0.05, 0.52], [mr("cylinder", "Gold")]),
        obj("Band 2", [0, 0.08, 0.2], [90, 0, 0], [0.52, 0.05, 0.52], [mr("cylinder", "Gold")]),
        obj("Block", [0, -0.12, -0.15], None, [0.52, 0.34, 0.6], [mr("roundedBox", "GunDark")]),
        obj("Spool", [0, 0.3, -0.15], [0, 0, 90], [0.26, 0.22, 0.26], [mr("cylinder", "Rope")]),
    ])


def fake_bolt():
    """A crossbow's loaded bolt; the gun scales its root by (5, 5, 6)."""
    return obj("FakeBolt", children=[
        obj("Shaft", [0, 0, -0.02], [90, 0, 0], [0.012, 0.03, 0.012], [mr("cylinder", "Rope")]),
        obj("Tip", [0, 0, 0.015], None, [0.022, 0.022, 0.022], [mr("sphere", "Metal")]),
    ])


# Where each model's middle lies along its length (after its own scale): the shop's preview
# turns the model about this point.
MODEL_MIDDLE = {"Crossbow": 0.11, "Blaster": 0.34, "Harpoon": 0.2, "RopeCannon": 0.17}


def shop_model(name):
    """The shop's 3D preview of a gun: its model, centred on the preview's turning axis."""
    return lambda: obj(f"Shop{name}", children=[instance(name, "Model", [0, 0, -MODEL_MIDDLE[name]])])


MODELS = {"Crossbow": crossbow, "Blaster": blaster, "Harpoon": harpoon, "RopeCannon": rope_cannon,
          "FakeBolt": fake_bolt}
MODELS.update({f"Shop{name}": shop_model(name) for name in MODEL_MIDDLE})


def skin(name, materials):
    return {"skinName": name, "materialColor": materials}


# The catalogue, in catalogue order.
CATALOGUE = [
    {"gunName": "Crossbow", "type": "Crossbow", "blueprint": "Crossbow", "shop3Dblueprint": "ShopCrossbow", "sprite": "gun_crossbow",
     "skins": [skin("Skin-Wood", ["Gun"]), skin("Skin-Royal", ["GunPurple"])],
     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1], "firePointPosition": [0, 0.06, 0.95]},
    {"gunName": "Blaster", "type": "Nerf", "blueprint": "Blaster", "shop3Dblueprint": "ShopBlaster", "sprite": "gun_blaster",
     "skins": [skin("Skin-Orange", ["BlasterOrange"])],
     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1], "firePointPosition": [0, 0.08, 0.9]},
    {"gunName": "Harpoon", "type": "Other", "blueprint": "Harpoon", "shop3Dblueprint": "ShopHarpoon", "sprite": "gun_harpoon",
     "skins": [skin("Skin-Teal", ["HarpoonTeal"])],
     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1], "firePointPosition": [0, 0.04, 1.05]},
    {"gunName": "Rope Cannon", "type": "Other", "blueprint": "RopeCannon", "shop3Dblueprint": "ShopRopeCannon", "sprite": "gun_cannon", "isLegendary": True,
     "skins": [skin("Skin-Red", ["CannonRed"])],
     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1], "firePointPosition": [0, 0.08, 0.85]},
]

# The id of the Rope Cannon's rig: what the boss level offers.
ROPE_CANNON_ID = 4

# The rope colours by projectile id (GameManager.AllColor), shown by the shop's rope grid.
ROPE_COLOURS = ["#ffcc33", "#ff5a5f", "#4d9dff", "#7cf07c", "#b36bff", "#ff9f1c", "#42e0e0", "#ffffff"]
