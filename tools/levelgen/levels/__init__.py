"""The levels of the build, one module per level: level_NN.py defines NUMBER and build(), which
writes assets/levels/"Level NUMBER.json". The build list is every such module, by number."""
import importlib
import pkgutil


def all_levels():
    mods = [importlib.import_module(f"{__name__}.{m.name}") for m in pkgutil.iter_modules(__path__)
            if m.name.startswith("level_")]
    return sorted(mods, key=lambda m: m.NUMBER)
