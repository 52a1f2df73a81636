"""Level 14."""
from levelgen.lane import ARMED, BLUE, GRUNT, Fights, through
from levelgen.level import level
from levelgen.props import CHANDELIER_HEIGHT as HANG

NUMBER = 14


def build():
    # The night watch: the town's watchmen have turned to the gang and walk its streets by
    # lamplight, townsfolk tied up among them. A lamp dropped on a patrol takes it, but a lamp
    # over a townsman is no help, and every crowd with a hostage in it wants careful shots. Up
    # the high street, through the watch-house, along the canal and round to the captain's yard.
    wps = through([(0, -56), (0, 26), (-26, 52), (-26, 110), (0, 136), (70, 136), (96, 110), (96, 60)])
    f = Fights(wps)
    # The high street: the first patrol under a street lamp.
    f.group(1, [(GRUNT, -1.4, 8), (BLUE, 1.4, 8.4), (ARMED, 0, 10.5)])
    f.prop("Chandelier", "Street Lamp 1", 1, 0, 8.3, HANG)
    # A patrol with a townsman off to one side.
    f.group(3, [(GRUNT, -1.6, 8), (ARMED, 1.2, 8.6), (BLUE, 0, 11)])
    f.hostage("h1", 3, 5.2, 9)
    f.door("Watch-house Door", 4, 8)
    # The watch-house hall: a crowd under its lamp.
    f.group(5, [(GRUNT, -1.5, 7.8), (BLUE, 0, 8.4), (GRUNT, 1.5, 8), (ARMED, -0.5, 11), (ARMED, 2.8, 10.5)])
    f.prop("Chandelier", "Hall Lamp", 5, 0, 8.2, HANG)
    f.balloons("Lanterns A", 6, 3.6, 3, 3, [2.8, 3.1, 2.9], ["BalloonYellow", "Balloon", "BalloonYellow"])
    # The market square: a lamp over the crowd, a stall-holder beside it.
    f.group(10, [(GRUNT, -1.8, 7.8), (BLUE, -0.4, 8.2), (GRUNT, 1.6, 9.4), (ARMED, 0.6, 11.5), (BLUE, 3, 9.8)])
    f.prop("Chandelier", "Square Lamp", 10, -0.6, 8.2, HANG)
    f.hostage("h2", 10, -5.2, 9)
    f.door("Canal Gate", 11, 7)
    # The canal bridge under its lamp.
    f.group(14, [(GRUNT, -1.5, 8), (BLUE, 1.5, 8.2), (ARMED, 0, 10.5), (GRUNT, 2.8, 11)])
    f.prop("Chandelier", "Bridge Lamp", 14, 0, 8.3, HANG)
    f.door("Lane Door", 16, 6)
    # Down the lane: two held, one each side of the patrol.
    f.group(17, [(ARMED, -2, 8), (GRUNT, 0, 9), (BLUE, 2, 8.4)])
    f.hostage("h3", 17, -5.8, 9.5)
    f.hostage("h4", 17, 5.8, 10)
    f.balloons("Lanterns B", 18, -3.6, 2, 3, [3.0, 2.7, 3.2], ["BalloonCyan", "BalloonYellow", "Balloon"])
    f.group(19, [(GRUNT, -1.6, 7.6), (BLUE, 0, 8.2), (GRUNT, 1.6, 7.8), (ARMED, -0.6, 11), (ARMED, 2.2, 11.4)])
    f.prop("Chandelier", "Lane Lamp", 19, 0, 8, HANG)
    # The captain's yard: two lamps over the last of the watch, two townsfolk held among them.
    f.group(24, [(ARMED, -1.4, 7.8), (ARMED, 1.6, 8.2), (GRUNT, 0, 9.6), (BLUE, -2.8, 10), (GRUNT, 2.8, 10.4),
                 (ARMED, 0.4, 12.5)])
    f.prop("Chandelier", "Yard Lamp 1", 24, -1, 8, HANG)
    f.prop("Chandelier", "Yard Lamp 2", 24, 1.8, 10.2, HANG)
    f.hostage("h5", 24, -5.8, 9)
    f.hostage("h6", 24, 5.8, 11)
    # The captain's door and his guard.
    f.group(26, [(ARMED, -2, 8.5), (ARMED, 2, 8.8), (BLUE, 0, 10), (GRUNT, 3, 12)])
    level(NUMBER, wps, f.stages, f.props, f.enemies, "Level 14: the night watch.", "night")
