"""The player's rig and the rope projectile templates."""
from scenegen import comp, mr, obj

# ---------------------------------------------------------------------------------------------
# The player's rig: a cart on the track with the rope gun on top.


RIG_HEIGHT = 1.4  # the rig's origin rides at gun height above the track (waypoints are placed there)


def gun_rig():
    """The rig template the loadout builds every gun from: the gun's model goes under the
    recoil pivot (child 0 of "Gun"), the muzzle rides with it."""
    h = RIG_HEIGHT
    gun = obj("Gun", [0, 1.5 - h, 0], None, None, [
        comp("RopeGun", enabled=False, firedelay=0.2, defaultBulletSpeed=3000, firePoint="#muzzle",
             fakeBulletBlueprint="FakeBolt"),
        comp("GX_GunAnimations"),
        comp("AudioSource", clip="rope_shot", playOnAwake=False, volume=0.8),
    # The model is drawn at three quarters of its size, so it stays low and small in the
    # gameplay view and the lane ahead is visible over it.
    ], [obj("Recoil", scale=0.75, children=[obj("Muzzle", [0, 0.06, 1.02], id="muzzle")])])
    cart = obj("Cart", [0, -h, -0.3], scale=0.7, children=[
        obj("Base", [0, 0.5, 0], None, [1.5, 0.34, 1.9], [mr("roundedBox", "Gun")]),
        obj("Deck", [0, 0.7, 0], None, [1.2, 0.08, 1.5], [mr("roundedBox", "GunDark")]),
        obj("Post", [0, 1.4, 0.43], None, [0.2, 0.72, 0.2], [mr("cylinder", "GunDark")]),
    ] + [
        obj(f"Wheel {i}", [x, 0.3, z], [0, 0, 90], [0.56, 0.12, 0.56], [mr("cylinder", "Rubber")])
        for i, (x, z) in enumerate([(0.8, 0.62), (-0.8, 0.62), (0.8, -0.62), (-0.8, -0.62)])
    ])
    return obj("GunRig", tag="Player", layer="Player", comps=[
        comp("GunMovement", look=True, rotSpeed=3, _ignoreDistance=40, groundLayer=["Ground"]),
        comp("AudioSource", clip="travel", loop=True, playOnAwake=True, volume=0),
        comp("RigidBody", isKinematic=True, useGravity=False),
        comp("BoxCollider", isTrigger=True, size=[2.4, 2.6, 2.6], center=[0, 1.3 - h, 0.2]),
        # The rig's travel runs on the "Tutorial" clock, which a tutorial step eases to a stop.
        comp("Timeline", globalClockKey="Tutorial"),
    ], children=[gun, cart])


# ---------------------------------------------------------------------------------------------
# The rope projectile.


def rope_projectile():
    """A hook that flies ahead of its rope: the rope is a particle rope tied to the hook's tail,
    drawn as a chain of round links (two link templates, the second turned a quarter turn) that
    the flight tints with the chosen rope colour; a short glowing trail follows the hook."""
    trail = obj("Trail", comps=[comp(
        "ParticleSystem", loop=True, playOnAwake=True, duration=1, emissionRate=90, startLifetime=0.22,
        startSpeed=0.1, startSize=0.32, endSize=0.05, endAlpha=0, startColor="#ffcc33", shape="Sphere",
        shapeRadius=0.05, maxParticles=64)], layer="Effects", id="trail")
    link = {"mesh": "torus", "material": "RopeLink", "scale": [0.2, 0.2, 1.45]}
    knot = obj("Knot", [0, 0, -0.42], None, [0.16, 0.16, 0.16], [
        mr("sphere", "RopeLink", castShadows=False),
        comp("ParticleRope", particleCount=16, length=4.5, startAttachment="#knot", layDirection=[0, 0, -1],
             damping=0.12, gravityScale=0.25, iterations=12, payOutSpeed=30),
        comp("ChainLinkRenderer", linkTemplates=[link, link]),
    ], id="knot")
    return obj("RopeProjectile", layer="Projectile", comps=[
        comp("RigidBody", useGravity=False, mass=0.5, collisionDetectionMode="ContinuousDynamic", interpolation="Interpolate"),
        comp("SphereCollider", isTrigger=True, radius=0.16),
        comp("RopeGunMover", speed=3000, RopeRenderer=["#knot"], TrailEffects=["#trail"], LockedRope=["Nail"],
             SpecialPowerParticle="#special", SuperPowerParicle="#super"),
        comp("Rope", maxTTL=10),
    ], children=[
        # The hook: a shaft and a head with two barbs, in the rope's colour.
        obj("Shaft", [0, 0, -0.18], [90, 0, 0], [0.08, 0.22, 0.08], [mr("capsule", "RopeLink")]),
        obj("Tip", [0, 0, 0.08], None, [0.26, 0.26, 0.34], [mr("sphere", "RopeLink")]),
        obj("Barb L", [-0.12, 0, -0.02], [0, -35, 0], [0.05, 0.05, 0.24], [mr("box", "RopeLink")]),
        obj("Barb R", [0.12, 0, -0.02], [0, 35, 0], [0.05, 0.05, 0.24], [mr("box", "RopeLink")]),
        knot,
        trail,
        obj("Special", comps=[comp("ParticleSystem", loop=True, playOnAwake=True, emissionRate=20,
                                   startLifetime=0.3, startSize=0.08, startColor="#ffffff", endAlpha=0,
                                   maxParticles=16)], layer="Effects", id="special"),
        obj("Super", active=False, layer="Effects", id="super"),
    ])
