#pragma once
// The first cut scene, played before the menu of its level: a cage drops onto the terrified
// captive, the boss arrives and gives the order, and his men run off. The scene moves the
// gameplay virtual camera to a viewpoint of its own and drifts its follow offset from shot to
// shot, then covers the screen, gives the camera back, sets the menu up, reveals, and removes
// its own scene object (with the characters under it).

#include "level/CutSceneCamera.h"
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

#include <vector>

namespace rr {

class Animator;
class AudioSource;

class FirstCutSceneManager : public Component {
public:
    // --- Level data (scene-file fields) ---
    Ref<Transform> Prances;          // the captive (its animator and audio source are taken)
    Ref<Transform> cage;             // inactive until it drops; its child 2 shows when it lands
    Ref<Transform> boss;             // inactive until he arrives (animator and audio source taken)
    Ref<Transform> CutSceneView;     // what the camera follows during the scene
    std::vector<Vec3> fromCutScene;  // start follow offset of each shot
    std::vector<Vec3> toCutScene;    // end follow offset of each shot
    float CutSceneSpeed = 2;         // seconds of the drifts of the first shots
    float finalSpeed = 2;            // seconds of the last drift
    Ref<Transform> Enemys;           // parent of the men who run off at the end

    // --- Runtime state ---
    static inline Ref<FirstCutSceneManager> _instance;
    static FirstCutSceneManager* Instance() { return _instance.get(); }
    CutSceneCamera _rigCamera;       // the camera and what it showed before the scene
    Ref<Animator> prancesAnim;
    Ref<Animator> bossAnim;
    Ref<AudioSource> bossAudioSource;
    Ref<AudioSource> prancesAudioSource;
    int cutSceneIndex = 0;           // current shot
    bool playing = false;            // Init has run

    void awake() override;
    // Starts the scene (the menu's start-up calls it).
    void Init();

private:
    Sequence CutScene();
    void dropCage();
    void sendTheMenOff();
    Sequence handOver();
};

} // namespace rr
