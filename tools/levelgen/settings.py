"""The places a level is set in. A setting gives the level its sky, light and fog, its ground, and
the dressing round the track (props and skyline), so that a level names where it is and places
only what it plays with."""
from dataclasses import dataclass, field
from typing import Callable

from scenegen import comp, mr, obj

# The sky and light of a sunny day.
DAY = {"ambientSky": "#cfe6ff", "ambientGround": "#a89a8a", "skyTop": "#4aa8f0", "skyHorizon": "#d8f1ff",
       "fogColor": "#d8f1ff", "fogStart": 35, "fogEnd": 110, "shadowDistance": 45}


def grass_ground(waypoints):
    """The playable ground: what the rig's probes and the fallen stand on."""
    return obj("Ground", [0, -0.05, 40], None, [24, 0.1, 24], [
        mr("plane", "Ground", castShadows=False), comp("BoxCollider", size=[10, 1, 10], center=[0, -0.5, 0]),
        comp("GX_Ground")], layer="Ground")


def no_dressing(waypoints):
    return []


@dataclass(frozen=True)
class Setting:
    lighting: dict
    ground: Callable = grass_ground            # (waypoints) -> the "Ground" object
    dress: Callable = no_dressing              # (waypoints) -> objects round the track
    notes: str = field(default="")


SETTINGS = {name: Setting(DAY) for name in
            ("village", "farm", "fortress", "docks", "rooftops", "snow", "desert", "night")}
