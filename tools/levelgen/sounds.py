"""The sound table: a clip's position is its sound id."""
from scenegen import write

def sound_table():
    # The sound ids the game plays by number; every id names a synthesized clip.
    clips = ["voice_0", "voice_1", "voice_2", "voice_3", "voice_4", "voice_5",  # 0-5 cut-scene voices
             "door",                                                              # 6
             "click", "click", "click", "click", "click", "click", "click", "click",  # 7-14 spare
             "click",                                                             # 15 button press
             "click",                                                             # 16 spare
             "target",                                                            # 17
             "power",                                                             # 18
             "win",                                                               # 19
             "lose",                                                              # 20
             "coins",                                                             # 21
             "upgrade",                                                           # 22
             "unlock",                                                            # 23
             "reward",                                                            # 24
             "no_coins",                                                          # 25
             "tab",                                                               # 26
             "coin",                                                              # 27
             "select",                                                            # 28
             "locked",                                                            # 29
             "maxed",                                                             # 30
             "special_power",                                                     # 31
             "click",                                                             # 32 spare
             "pick",                                                              # 33
             "gift",                                                              # 34
             "click", "click",                                                    # 35-36 spare
             "boss_on",                                                           # 37
             "boss_order",                                                        # 38
             "cage_drop",                                                         # 39
             "zone_0", "zone_1",                                                  # 40-41
             "hero_victory",                                                      # 42
             "hero_voice"]                                                        # 43
    write("assets/data/SFX_Manager/Default.json", {"audios": clips},
          "Sound table: the position of a clip is its sound id. Made by tools/make_levels.py.")
