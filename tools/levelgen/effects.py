"""Pooled effects and the pool table every level configures."""
from scenegen import comp, obj

from levelgen.props import blast_child, pro_blast_child

# ---------------------------------------------------------------------------------------------
# Pooled effects: bursts that switch themselves off.


def burst(name, colours, count, speed, size, lifetime=0.8, gravity=0.8, mesh_mode=True, shape="Sphere", children=None,
          active=None):
    c1, c2 = colours
    fields = dict(duration=lifetime, loop=False, playOnAwake=True, bursts=[{"time": 0, "count": count}],
                  startLifetime=lifetime, startLifetimeRandom=0.3, startSpeed=speed, startSpeedRandom=0.5,
                  startSize=size, startSizeRandom=0.4, startColor=c1, randomBetweenColors=True, startColor2=c2,
                  gravityModifier=gravity, drag=1.2, shape=shape, endSize=0.1, endAlpha=0.2, spinSpeed=360,
                  maxParticles=max(count, 8))
    if mesh_mode:
        fields["renderMode"] = "Mesh"
    extra = {} if active is None else {"active": active}
    return obj(name, layer="Effects", comps=[comp("ParticleSystem", **fields), comp("AutoDeactivate", seconds=2)],
               children=children, **extra)


def praise(name, text, colour):
    label = obj("Label", comps=[
        comp("RectTransform", sizeDelta=[700, 180]),
        comp("Text", text=text, fontSize=120, fontStyle="Bold", alignment="MiddleCenter", color=colour,
             outlineWidth=0.22, outlineColor="#2b2450", raycastTarget=False),
    ])
    return obj(name, scale=0.006, layer="Effects", comps=[
        comp("Canvas", renderMode="WorldSpace"),
        comp("RectTransform", sizeDelta=[700, 180]),
        comp("AutoDeactivate", seconds=1.2),
        comp("PraiseText", screenShare=0.45),
    ], children=[label])


def emote(name, symbol, colour):
    bubble = obj("Bubble", comps=[
        comp("RectTransform", sizeDelta=[160, 160]),
        comp("Image", sprite="circle", color="#ffffff", raycastTarget=False),
    ], children=[obj("Symbol", comps=[
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
        comp("Text", text=symbol, fontSize=110, fontStyle="Bold", alignment="MiddleCenter", color=colour,
             raycastTarget=False)])])
    return obj(name, scale=0.006, layer="Effects", comps=[
        comp("Canvas", renderMode="WorldSpace"),
        comp("RectTransform", sizeDelta=[160, 160]),
        comp("FaceCamera"),
        comp("AutoDeactivate", seconds=1.5),
    ], children=[bubble])


EFFECTS = {
    "HitParticle": lambda: burst("HitParticle", ("#ffffff", "#ffe066"), 18, 4, 0.14),
    # The blast acts each time the effect is switched on, so the pooled copies wait switched off.
    "ExplosionParticle": lambda: burst("ExplosionParticle", ("#ff7b3a", "#ffd43b"), 40, 7, 0.34, 1.0, 0.3,
                                       children=[blast_child()], active=False),
    "ExplosionParticlePro": lambda: burst("ExplosionParticlePro", ("#ff4d3a", "#ffe066"), 80, 10, 0.5, 1.2, 0.3,
                                          children=[pro_blast_child()], active=False),
    "SkeletonHitParticle": lambda: burst("SkeletonHitParticle", ("#ffffff", "#e8e2d0"), 14, 3.5, 0.16),
    "SpecialPowerEffect": lambda: burst("SpecialPowerEffect", ("#42e0e0", "#b36bff"), 40, 6, 0.22, 0.9, 0.1),
    "PowerEffect": lambda: burst("PowerEffect", ("#b36bff", "#ffffff"), 24, 5, 0.18, 0.7, 0.2),
    "AngryEmote": lambda: emote("AngryEmote", "!", "#ff3b3b"),
    "ShockedEmote": lambda: emote("ShockedEmote", "!?", "#ffb000"),
    "NervousEmote": lambda: emote("NervousEmote", "...", "#4d9dff"),
    "GoodText": lambda: praise("GoodText", "GOOD!", "#7cf07c"),
    "AwesomeText": lambda: praise("AwesomeText", "AWESOME!", "#ffd43b"),
    "PerfectText": lambda: praise("PerfectText", "PERFECT!", "#42e0e0"),
    "ExellentText": lambda: praise("ExellentText", "EXCELLENT!", "#ff6fb5"),
}

POOL = [  # (category, template, copies made at start)
    ("Bullet_1", "RopeProjectile", 24),
    ("Hit_Particle", "HitParticle", 16),  # balloon bursts, 2 s each: level 9 pops 14 at once
    ("Explosion_Particle", "ExplosionParticle", 8),  # barrel chains (levels 7, 24, 25, 27)
    ("Explosion_Particle_pro", "ExplosionParticlePro", 8),
    ("SkeletonHit_Particle", "SkeletonHitParticle", 12),  # a hit every 0.2 s, each lasting 2 s
    ("SpecialPower_Effect", "SpecialPowerEffect", 2),
    ("Power_Effect", "PowerEffect", 20),  # level 5 has 17 showing at once
    ("Angry_Emote", "AngryEmote", 8),  # levels 4 and 5: 7 at once
    ("Shocked_Emote", "ShockedEmote", 3),
    ("Nervous_Emote", "NervousEmote", 3),
    ("Good_Text", "GoodText", 2),
    ("Awesome_Text", "AwesomeText", 2),
    ("Perfect_Text", "PerfectText", 2),
    ("Exellent_Text", "ExellentText", 2),
]
