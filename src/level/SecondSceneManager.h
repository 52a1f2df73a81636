#pragma once
// The second cut scene. Its opening plays before the menu: the boss laughs, the captive cowers
// and the boss's men cheer in turn, each voice after the last; then the screen covers, the
// animated men give way to the ragdolls that play the level, the camera goes back and the menu
// is set up. The same manager stays for the victory sequence (VictoryDance, bound to an event
// of the level), in which the freed captive dances out of the cage.

#include "level/CutSceneCamera.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

#include <vector>

namespace rr {

class Animator;
class AudioSource;

class SecondSceneManager : public Component {
public:
    // --- Level data (scene-file fields) ---
    Ref<Animator> pranceAnim;          // the captive
    Ref<Animator> bossAnim;
    Ref<Transform> CutSceneView;       // what the camera follows in the opening
    Ref<Transform> PranceCutScene;     // what it follows in the victory
    std::vector<Vec3> fromCutScene;    // start follow offset of each shot
    std::vector<Vec3> toCutScene;      // end follow offset of each shot
    float cutSceneSpeed1 = 2;          // seconds of the opening's drift
    float cutSceneSpeed2 = 2;          // seconds of the victory's drift
    float FirstViewDelay = 1;          // hold at the end of the opening
    float VictoryDelay = 3;            // hold at the end of the victory
    std::vector<AudioClipRef> audios;  // the boss's laughs, one drawn at random
    std::vector<Ref<AudioSource>> _audioSources; // 0 the boss, 1 the captive, 2 and up the men
    Ref<GameObject> effect;            // shown in the victory
    Ref<Transform> CongratsPrt;        // its children (particles) switch on in the victory
    Ref<GameObject> Characters;        // parent of the animated men of the opening
    std::vector<Ref<GameObject>> RGDL_Characters; // the ragdolls that replace them for play
    Ref<GameObject> cage;              // the captive's cage, hidden in the victory

    // --- Runtime state ---
    static inline Ref<SecondSceneManager> _instance;
    static SecondSceneManager* Instance() { return _instance.get(); }
    CutSceneCamera _rigCamera;
    int cutIndex = 0;                  // current shot
    bool playing = false;              // Init has run

    void awake() override;
    // Starts the opening (the menu's start-up calls it).
    void Init();
    // Starts the victory sequence.
    void VictoryDance();

private:
    Sequence Opening();
    Sequence Cheer();
    Sequence Victory();
    void loadVoices();
};

} // namespace rr
