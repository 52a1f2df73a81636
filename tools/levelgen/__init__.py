"""The level generator's pieces: templates (rig, effects, enemy kinds), scenery, the level
builder and the levels themselves. tools/make_levels.py writes them all."""
