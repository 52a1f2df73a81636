"""Level 30."""
from levelgen.lane import ARMED, BLUE, BOSS, GRUNT, RIDER, Fights, through
from levelgen.level import level
from levelgen.props import CHANDELIER_HEIGHT as HANG

NUMBER = 30

# The king's dais at the top of the throne hall: a broad step and the throne step on it. The
# king stands on the top step, so he has to come down to the rig (or be knocked off it).
DAIS_LOW, DAIS_HIGH = (6.0, 0.5, 4.0), (3.6, 0.5, 2.4)


def build():
    # The king's keep, the last of it: up the siege road to the outer wall, east through the
    # outer bailey to the inner wall, north through the great hall, the armoury and the inner
    # yard to the keep wall, then west through the keep where the king's guard stands and north
    # up to the throne. Every wall is thicker than the one before, powder is stored in every
    # ward, the king's prisoners are held among his men and his archers come over on balloons.
    wps = through([(0, -50), (0, 36), (6, 48), (18, 54), (110, 54), (122, 60), (128, 72), (128, 164), (122, 176),
                   (110, 182), (36, 182), (24, 188), (18, 200), (18, 276)])
    f = Fights(wps)
    # The siege road, heading north.
    f.balloons("Banner Balloons", 0, 3.4, 4, 3.5, [2.8, 3.1, 2.8, 3.1], ["Balloon", "BalloonYellow"])
    # Stop 2: the pickets at the moat, an archer on a balloon over it, a flying man rising from
    # the ditch.
    f.group(2, [(RIDER, -3.2, 9.4), (BLUE, 3.0, 9.6), (GRUNT, -0.6, 7.0), (ARMED, 1.6, 7.6)])
    f.flier("fm1", 2, 6.6, 5, ("Balloon", "BalloonYellow"))
    # Stop 4: the outer wall and its watch.
    f.wall("Outer Wall", 4, 10.5, 4)
    f.group(4, [(ARMED, -1.4, 8.4), (ARMED, 0.6, 8.8), (BLUE, 2.4, 8.2), (GRUNT, -2.8, 7.4), (RIDER, -0.6, 10.6)])
    # The outer bailey, heading east, in through the gatehouse.
    f.door("Gatehouse", 8, 4)
    # Stop 9: the bailey's powder store: a keg in the crowd, a stack of blocks beside it.
    f.group(9, [(GRUNT, -1.6, 7.0), (GRUNT, -0.2, 8.4), (BLUE, 1.4, 7.6), (ARMED, 0.4, 11.0)])
    f.prop("Barrel", "Powder Keg 1", 9, -0.9, 8.0)
    f.prop("Tower", "Bailey Tower", 9, 5.0, 9.0)
    # Stop 11: prisoners in the stocks on either side of the guard.
    f.group(11, [(ARMED, -1.2, 7.6), (ARMED, 1.2, 8.0), (GRUNT, 0, 9.4)])
    f.hostage("h1", 11, -6.0, 8.6)
    f.hostage("h2", 11, 6.0, 9.0)
    f.balloons("Bailey Balloons", 10, -3.3, 3, 4, [3.0, 3.0, 3.0], ["BalloonCyan", "Balloon"])
    # Stop 13: the inner wall, archers over it.
    f.wall("Inner Wall", 13, 11, 5)
    f.group(13, [(ARMED, -2.0, 8.4), (ARMED, 0, 8.8), (ARMED, 2.0, 8.6), (GRUNT, 0.6, 7.0), (RIDER, -3.6, 10.0),
                 (RIDER, 3.6, 10.2)])
    # The inner ward, heading north, in through the hall door.
    f.door("Hall Door", 16, 4)
    # Stop 17: the great hall under two chandeliers, the steward held by the hearth.
    f.group(17, [(GRUNT, -1.8, 7.8), (BLUE, -0.4, 8.2), (GRUNT, 1.6, 9.6), (ARMED, 0.6, 12.0)])
    f.prop("Chandelier", "Hall Chandelier 1", 17, -1.1, 8.0, HANG)
    f.prop("Chandelier", "Hall Chandelier 2", 17, 2.2, 9.8, HANG)
    f.prop("Table", "Hall Table", 17, 4.6, 4.0)
    f.hostage("h3", 17, -6.4, 10.0)
    # Stop 19: the inner yard's powder: two kegs, each with its own knot of the guard, and a
    # flying man over the armoury roof.
    f.group(19, [(GRUNT, -3.2, 7.2), (ARMED, -2.0, 8.6), (GRUNT, 2.4, 9.6), (ARMED, 3.4, 11.0), (RIDER, 0.4, 10.0)])
    f.prop("Barrel", "Powder Keg 2", 19, -2.6, 7.9)
    f.prop("Barrel", "Powder Keg 3", 19, 2.8, 10.3)
    f.prop("PlainBarrel", "Armoury Cask", 19, -4.6, 4.0)
    f.flier("fm2", 19, 6.8, 5, ("BalloonCyan", "BalloonYellow"))
    # Stop 21: the keep wall, the thickest of all. Its guard has come out to meet the rig, well
    # clear of the wall, with an archer floating over it.
    f.wall("Keep Wall", 21, 11.5, 6)
    f.group(21, [(ARMED, -1.6, 6.6), (ARMED, 0.4, 7.0), (ARMED, 2.4, 6.4), (BLUE, 1.4, 5.6)])
    # The keep, heading west, in through the keep door: the king's guard.
    f.door("Keep Door", 24, 4)
    # Stop 25: the hall of arms: the guard in ranks under a chandelier, a prisoner chained by the
    # racks.
    f.group(25, [(ARMED, -2.0, 7.6), (ARMED, 0, 8.0), (ARMED, 2.0, 7.8), (BLUE, 0.8, 10.4)])
    f.prop("Chandelier", "Arms Chandelier", 25, 0, 10.3, HANG)
    f.hostage("h4", 25, -6.2, 8.5)
    # Stop 28: the guard room: prisoners among the guard, a keg by the door.
    f.group(28, [(ARMED, -0.8, 8.0), (ARMED, 0.8, 8.3), (GRUNT, -2.4, 9.8), (BLUE, 2.4, 10.0)])
    f.prop("Barrel", "Powder Keg 4", 28, 3.6, 7.4)
    f.hostage("h5", 28, -5.8, 9.5)
    f.hostage("h6", 28, 6.4, 11.0)
    # The top of the keep, heading north: its open court, then the throne hall.
    # Stop 32: an archer on a balloon over the court, a flying man rising beside it.
    f.group(32, [(RIDER, -3.4, 8.6), (ARMED, -1.0, 7.4), (ARMED, 1.2, 7.8), (GRUNT, 2.6, 9.2)])
    f.flier("fm3", 32, -6.8, 5, ("BalloonYellow", "Balloon", "BalloonCyan"))
    f.door("Throne Door", 33, 5)
    f.balloons("Throne Balloons", 33, -3.3, 7, 3, [2.9, 3.1, 3.3], ["BalloonYellow", "BalloonCyan"])
    # Stop 34: the king on his dais at the top of the hall, his last guard before him under the
    # hall's chandelier, the queen held beside the throne.
    f.platform("Dais", 34, 0, 13.0, DAIS_LOW, "StoneDark")
    f.platform("Throne Step", 34, 0, 13.4, (DAIS_HIGH[0], DAIS_LOW[1] + DAIS_HIGH[1], DAIS_HIGH[2]), "Stone")
    f.foe(BOSS, 34, 0, 13.4, DAIS_LOW[1] + DAIS_HIGH[1])
    f.group(34, [(ARMED, -2.4, 8.0), (ARMED, 2.4, 8.2), (GRUNT, -1.0, 9.6), (BLUE, 1.2, 9.8), (ARMED, 0, 7.0)])
    f.prop("Chandelier", "Throne Chandelier", 34, 0.2, 8.8, HANG)
    f.hostage("h7", 34, 5.8, 12.0)
    level(NUMBER, wps, f.stages, f.props, f.enemies, "Level 30: the king's keep.", "fortress", boss=True,
          power="burst")
