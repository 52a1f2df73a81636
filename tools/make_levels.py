#!/usr/bin/env python3
"""Writes the shared templates (assets/templates/player, effects, enemies/kinds), the sound table
and the level scenes (assets/levels/"Level N.json"). Run from the repository root:
python3 tools/make_levels.py

Coordinates: Y up, the rig travels along +Z in its own frame; units are metres. The pieces live in
tools/levelgen/: rig.py, effects.py, enemies.py, scenery.py, level.py (the level builder),
guns.py (the gun catalogue and models), walls.py (walls, nails, decals, doors), menus.py (the menu canvas and the fade),
levels/level_NN.py (one per level), sounds.py, dev.py."""
from scenegen import write

from levelgen import dev, menus, sounds, walls
from levelgen.levels import all_levels
from levelgen.effects import EFFECTS
from levelgen.enemies import ENEMY_KINDS, falling_sound
from levelgen.guns import GUNS, MODELS
from levelgen.level import shop_gun_holder
from levelgen.props import PROPS, TEMPLATES as PROP_TEMPLATES
from levelgen.rig import gun_rig, rope_projectile

TEMPLATES = "assets/templates"


def main():
    write(f"{TEMPLATES}/player/GunRig.json", gun_rig(), "The player's rig: cart, rope gun, trigger volume. Made by tools/make_levels.py.")
    for name, make in MODELS.items():
        write(f"{GUNS}/{name}.json", make(), "A gun model of the catalogue. Made by tools/make_levels.py.")
    menus.write_templates()
    write(f"{TEMPLATES}/menus/ShopGunHolder.json", shop_gun_holder(), "The holder of a shop gun preview. Made by tools/make_levels.py.")
    walls.write_templates()
    write(f"{TEMPLATES}/player/RopeProjectile.json", rope_projectile(), "A pooled rope projectile. Made by tools/make_levels.py.")
    for name, make in EFFECTS.items():
        write(f"{TEMPLATES}/effects/{name}.json", make(), "A pooled effect. Made by tools/make_levels.py.")
    for name, make in ENEMY_KINDS.items():
        write(f"{TEMPLATES}/enemies/kinds/{name}.json", make(), "An enemy kind. Made by tools/make_levels.py.")
    write(f"{TEMPLATES}/effects/FallingSound.json", falling_sound(), "Left where an enemy falls. Made by tools/make_levels.py.")
    for name, make in PROP_TEMPLATES.items():
        write(f"{PROPS}/{name}.json", make(), "A level prop. Made by tools/make_levels.py.")
    sounds.sound_table()
    for level in all_levels():
        level.build()
    dev.enemy_lineup()
    dev.setting_previews()


if __name__ == "__main__":
    main()
