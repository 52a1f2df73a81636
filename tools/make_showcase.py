#!/usr/bin/env python3
"""Writes assets/levels/dev/showcase.json: the presentation layer on its own (lit, shadowed
primitives, particles, the camera rig and a menu panel). Run from the repository root."""
import json

def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, **kw):
    o = {"name": name}
    if pos is not None: o["position"] = pos
    if rot is not None: o["rotation"] = rot
    if scale is not None: o["scale"] = scale
    if comps: o["components"] = comps
    if children: o["children"] = children
    o.update(kw)
    return o

def mr(mesh, mat, **f):
    fields = {"mesh": mesh, "materials": mat if isinstance(mat, list) else [mat]}
    fields.update(f)
    return {"type": "MeshRenderer", "fields": fields}

def enemy(name, x, z, mat, face="Face", yaw=0):
    parts = [
        obj("Body", [0, 1.12, 0], None, [0.62, 0.42, 0.44], [mr("capsule", mat)]),
        obj("Head", [0, 1.86, 0], None, [0.62, 0.62, 0.62], [mr("sphere", "Skin")], [
            obj("Face", [0, 0, -0.505], None, [0.9, 0.9, 0.9], [mr("quad", face, castShadows=False)])]),
        obj("ArmR", [0.46, 1.2, 0], [0, 0, 28], [0.2, 0.36, 0.2], [mr("capsule", mat)]),
        obj("ArmL", [-0.46, 1.2, 0], [0, 0, -28], [0.2, 0.36, 0.2], [mr("capsule", mat)]),
        obj("HandR", [0.62, 0.88, 0], None, [0.2, 0.2, 0.2], [mr("sphere", "Skin")]),
        obj("HandL", [-0.62, 0.88, 0], None, [0.2, 0.2, 0.2], [mr("sphere", "Skin")]),
        obj("LegR", [0.17, 0.42, 0], None, [0.24, 0.34, 0.24], [mr("capsule", "GunDark")]),
        obj("LegL", [-0.17, 0.42, 0], None, [0.24, 0.34, 0.24], [mr("capsule", "GunDark")]),
    ]
    return obj(name, [x, 0, z], [0, yaw, 0], None, None, parts, layer="Enemy")

def balloon(name, x, y, z, mat):
    return obj(name, [x, y, z], None, None, None, [
        obj("Balloon", [0, 0, 0], None, [0.7, 0.85, 0.7], [mr("sphere", mat)]),
        obj("Knot", [0, -0.45, 0], None, [0.12, 0.1, 0.12], [mr("sphere", mat)]),
        obj("String", [0, -1.2, 0], None, [0.02, 0.7, 0.02], [mr("cylinder", "String", castShadows=False)]),
    ])

def tree(name, x, z, s=1.0):
    return obj(name, [x, 0, z], None, [s, s, s], None, [
        obj("Trunk", [0, 0.7, 0], None, [0.35, 0.7, 0.35], [mr("cylinder", "Trunk")]),
        obj("Canopy", [0, 2.1, 0], None, [1.8, 1.9, 1.8], [mr("sphere", "Tree")]),
        obj("Canopy2", [0.3, 2.9, 0.1], None, [1.1, 1.1, 1.1], [mr("sphere", "Tree")]),
    ])

def confetti(name, c1, c2, count, speed):
    return obj(name, [0, 2.6, 8], None, None, [{"type": "ParticleSystem", "fields": {
        "duration": 1.8, "loop": True, "bursts": [{"time": 0, "count": count}], "startLifetime": 1.8,
        "startSpeed": speed, "startSize": 0.16, "startColor": c1, "randomBetweenColors": True, "startColor2": c2,
        "gravityModifier": 0.55, "drag": 1.4, "shape": "Hemisphere", "renderMode": "Mesh", "endSize": 0.7,
        "endAlpha": 1, "spinSpeed": 540}}], layer="Effects")

world = [
    obj("Main Camera", [0, 5.2, -6], [15, 0, 0], None, [
        {"type": "Camera", "fields": {"fieldOfView": 60, "clearFlags": "Skybox",
                                      "cullingMask": ["Default", "Ground", "Wall", "Props", "Enemy", "Effects", "Player", "UI"]}},
        {"type": "CameraBrain", "fields": {"blendTime": 0.6}},
        {"type": "AudioListener"}], tag="MainCamera"),
    obj("Look Target", [0, 1.2, 9], id="lookTarget"),
    obj("Gameplay Camera", [0, 5.2, -6], None, None, [
        {"type": "VirtualCamera", "fields": {"priority": 10, "lookAt": "#lookTarget", "fieldOfView": 60}},
        {"type": "CameraNoise", "fields": {"amplitudeGain": 0}}]),
    obj("Sun", [0, 10, 0], [48, -35, 0], None, [{"type": "Light", "fields": {
        "color": "#fff3df", "intensity": 1.05, "shadows": "Soft", "shadowStrength": 0.6}}]),
    obj("WorldGround", [0, 0, 10], None, [4, 1, 4], [mr("plane", "Ground", castShadows=False)], layer="Ground"),
    obj("Road", [0, 0.02, 12], None, [3.2, 0.04, 44], [mr("box", "Road", castShadows=False)], layer="Ground"),
    obj("Wall", [0, 1.3, 19], None, [7, 2.6, 0.6], [mr("box", "Wall")], layer="Wall"),
    obj("Crate", [-2.55, 0.55, 6.5], [0, 12, 0], [1.1, 1.1, 1.1], [mr("roundedBox", "Wood")], layer="Props"),
    obj("Crate 2", [-2.3, 1.55, 6.8], [0, -20, 0], [0.9, 0.9, 0.9], [mr("roundedBox", "Wood")], layer="Props"),
    obj("Barrel", [2.5, 0.8, 7.5], None, None, [
        {"type": "AudioSource", "fields": {"clip": "explosion", "playOnAwake": False, "spatialBlend": 1}}], [
        obj("Body", [0, 0, 0], None, [1.1, 0.8, 1.1], [mr("cylinder", "Barrel")]),
        obj("Band", [0, 0.45, 0], None, [1.14, 0.06, 1.14], [mr("cylinder", "BarrelBand")]),
        obj("Band 2", [0, -0.45, 0], None, [1.14, 0.06, 1.14], [mr("cylinder", "BarrelBand")]),
    ], layer="Props"),
    enemy("Enemy 1", -0.9, 9.5, "EnemyRed", yaw=10),
    enemy("Enemy 2", 1.3, 12.5, "EnemyBlue", yaw=-15),
    enemy("Enemy 3", -1.9, 14.5, "EnemyRed", face="FaceHappy", yaw=20),
    balloon("Balloons", 2.6, 3.6, 12.0, "Balloon"),
    balloon("Balloons 2", 3.3, 3.9, 12.6, "BalloonYellow"),
    balloon("Balloons 3", 2.0, 4.1, 12.9, "BalloonCyan"),
    tree("Tree", -4.6, 11, 1.0), tree("Tree 2", 4.8, 16, 1.2), tree("Tree 3", -4.2, 21, 1.3), tree("Tree 4", 5.2, 8, 0.8),
    obj("Rock", [3.8, 0.25, 4.5], None, [0.9, 0.5, 0.8], [mr("sphere", "Rock")]),
    obj("Coin", [0.4, 2.2, 5.5], [80, 25, 0], [0.7, 0.1, 0.7], [mr("cylinder", "Gold")]),
    confetti("Confetti", "#ff5a5f", "#ffd43b", 70, 7),
    confetti("Confetti 2", "#42e0e0", "#5b6cff", 50, 6.5),
    obj("Sparkle", [0, 2.6, 8], None, None, [{"type": "ParticleSystem", "fields": {
        "duration": 1.8, "loop": True, "bursts": [{"time": 0, "count": 24}], "startLifetime": 0.9, "startSpeed": 3,
        "startSize": 0.9, "startColor": "#fff1a8", "gravityModifier": 0, "drag": 2, "shape": "Sphere", "endSize": 0.1,
        "endAlpha": 0, "material": {"shader": "additive"}}}], layer="Effects"),
]

def rect(amin, amax, pivot, size, pos):
    return {"type": "RectTransform", "fields": {"anchorMin": amin, "anchorMax": amax, "pivot": pivot,
                                                 "sizeDelta": size, "anchoredPosition": pos}}

def img(sprite=None, color="#ffffff", **f):
    fields = {"color": color}
    if sprite: fields["sprite"] = sprite
    fields.update(f)
    return {"type": "Image", "fields": fields}

def text(t, size, color="#ffffff", **f):
    fields = {"text": t, "fontSize": size, "color": color}
    fields.update(f)
    return {"type": "Text", "fields": fields}

C = [0.5, 0.5]
shadow = lambda off, spread, color="#00000040": {"type": "UiShadow", "fields": {"offset": [0, off], "spread": spread, "color": color}}

ui = obj("Canvas", None, None, None, [{"type": "RectTransform"}, {"type": "Canvas", "fields": {
    "renderMode": "ScreenSpaceOverlay", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}}], [
    obj("Level Badge", None, None, None, [rect([0, 1], [0, 1], [0, 1], [330, 120], [40, -70]), img("pill", "#5b6cff"), shadow(-10, 12)], [
        obj("Label", None, None, None, [rect([0, 0], [1, 1], C, [0, 0], [0, 4]),
                                       text("LEVEL 7", 60, outlineWidth=0.08, outlineColor="#2d3150", shadowOffset=[0, -5], shadowColor="#00000055")])]),
    obj("_COINS_", None, None, None, [rect([1, 1], [1, 1], [1, 1], [340, 120], [-40, -70]), img("pill", "#2d3150d9")], [
        obj("_COINPOS_", None, None, None, [rect([0, 0.5], [0, 0.5], C, [110, 110], [58, 0]), img("coin")]),
        obj("Amount", None, None, None, [rect([0, 0], [1, 1], C, [-120, 0], [50, 2]),
                                        text("1,250", 62, "#fff4c2", outlineWidth=0.06, outlineColor="#1b1d2e")])]),
    obj("Stage Bar", None, None, None, [rect([0.5, 1], [0.5, 1], [0.5, 1], [520, 44], [0, -230]), img("pill", "#2d315099")], [
        obj("Fill", None, None, None, [rect([0, 0], [0.62, 1], C, [-12, -12], [0, 0]), img("pill", "#ffd43b")])]),
    obj("Panel", None, None, None, [rect([0.5, 0], [0.5, 0], [0.5, 0], [960, 640], [0, 70]), img("panel"), shadow(-16, 26)], [
        obj("Title", None, None, None, [rect(C, C, C, [880, 110], [0, 225]), text("SHOWCASE", 84, "#2d3150", shadowOffset=[0, -5], shadowColor="#2d315030")]),
        obj("Gift Glow", None, None, None, [rect(C, C, C, [300, 300], [-320, 45]), img("soft", "#ffd43b99", raycastTarget=False)]),
        obj("Gift", None, None, None, [rect(C, C, C, [190, 190], [-320, 45]), img("gift", preserveAspect=True)]),
        obj("Speed Label", None, None, None, [rect(C, C, C, [560, 60], [95, 110]), text("Rope speed", 46, "#7a8096", alignment="MiddleLeft")]),
        obj("Speed", None, None, None, [rect(C, C, C, [560, 56], [95, 30]), img("pill", "#e3e7f2"),
            {"type": "Slider", "fields": {"minValue": 400, "maxValue": 5000, "value": 3000, "fillRect": "#sliderFill", "handleRect": "#sliderHandle"}}], [
            obj("Fill Area", None, None, None, [rect([0, 0], [1, 1], C, [-56, 0], [0, 0])], [
                obj("Fill", None, None, None, [rect([0, 0], [0.5, 1], C, [56, 0], [0, 0]), img("pill", "#ffb830")], id="sliderFill")]),
            obj("Handle Area", None, None, None, [rect([0, 0], [1, 1], C, [-56, 0], [0, 0])], [
                obj("Handle", None, None, None, [rect(C, C, C, [86, 86], [0, 0]), img("circle"), shadow(-6, 10)], [
                    obj("Dot", None, None, None, [rect(C, C, C, [34, 34], [0, 0]), img("circle", "#ffb830", raycastTarget=False)])], id="sliderHandle")])]),
        obj("Play", None, None, None, [rect(C, C, C, [620, 180], [0, -170]), img("button", "#45d16b"), {"type": "Button"},
            {"type": "Animator", "fields": {"defaultState": "Idle", "clips": [{"name": "Idle", "length": 1.2, "curves": [
                {"path": "", "property": "Scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.6, "value": [1.05, 1.05, 1]},
                                                           {"time": 1.2, "value": [1, 1, 1]}]}]}],
                "states": [{"name": "Idle", "clip": "Idle", "loop": True}]}}], [
            obj("Label", None, None, None, [rect([0, 0], [1, 1], C, [0, 0], [0, 8]),
                                           text("PLAY", 92, outlineWidth=0.07, outlineColor="#1f8f45", shadowOffset=[0, -6], shadowColor="#1f8f4580")])]),
        obj("Hand", None, None, None, [rect(C, C, C, [150, 150], [260, -250]), img("hand", raycastTarget=False)]),
    ]),
])

doc = {"//": "The presentation layer on its own: lit and shadowed primitives, particles, the camera rig and a menu panel. Made by tools/make_showcase.py.",
       "settings": {"lighting": {"ambientSky": "#cfe6ff", "ambientGround": "#a89a8a", "skyTop": "#4aa8f0", "skyHorizon": "#d8f1ff",
                                 "fogColor": "#d8f1ff", "fogStart": 25, "fogEnd": 90, "shadowDistance": 40}},
       "objects": world + [ui]}

with open("assets/levels/dev/showcase.json", "w") as f:
    json.dump(doc, f, indent=1)
    f.write("\n")
