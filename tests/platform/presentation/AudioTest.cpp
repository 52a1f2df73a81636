// Audio with the silent device: play state and clip lengths are exact, sources come and go at
// run time, the listener's volume and pause apply; synthesized clips; haptic levels.

#include "PresentationFixture.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"
#include "platform/haptics/Haptics.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/scenefile/SceneManager.h"

#include <gmock/gmock.h>

namespace rr {
namespace {

using test::PresentationFixture;

// A device that remembers what it was asked, to check what reaches the output.
class RecordingDevice final : public AudioDevice {
public:
    const char* name() const override { return "recording"; }
    // Voice ids start at 1 because the counter is incremented before it is returned, so the last
    // id handed out equals the number of voices created.
    int createVoice() override { return ++created; }
    void destroyVoice(int) override { ++destroyed; }
    // Keeps the clip's name, not the clip, so a test can compare against plain strings. The clip
    // is dereferenced here and in playOneShot, so both need a non-null one.
    void start(int, const AudioClipRef& c, float, bool) override { started.push_back(c->name); }
    void stop(int) override { ++stops; }
    void setParams(int, const VoiceParams& p) override { lastGain = p.gain; }
    void playOneShot(const AudioClipRef& c, const VoiceParams&) override { oneShots.push_back(c->name); }
    void setListener(const Vec3&, const Quat&, float v, bool p) override {
        listenerVolume = v;
        listenerPaused = p;
    }
    int created = 0, destroyed = 0, stops = 0;
    std::vector<std::string> started, oneShots;
    // -1 is a value no test expects, so a later reading of 0 or 1 proves that setListener really
    // ran.
    float lastGain = -1, listenerVolume = -1;
    bool listenerPaused = false;
};

TEST_F(PresentationFixture, EverySoundOfTheGameHasAPreset) {
    for (const char* name : {"shot", "door", "click", "coin", "coins", "balloon_pop_0", "explosion", "power", "win", "lose",
                             "voice_0", "voice_5", "hit_0", "Wall_Hit_sound_1", "reward", "no_coins", "tab", "gift"}) {
        AudioClipRef clip = Resources::load<AudioClip>(name);
        // ASSERT rather than EXPECT, because the following checks dereference the clip. The
        // streamed name tells which preset in the list failed.
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.04f) << name;
        float peak = 0;
        // The peak is taken over absolute values, so a wave that swings mostly negative still
        // counts as loud, and one that dips below -1 is caught as clipping.
        for (float s : clip->samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.3f) << name << " is silent";
        EXPECT_LE(peak, 1.0f) << name << " clips";
    }
    // An unknown name has to give null, not a fallback sound; the loop above would prove little if
    // every name returned something.
    EXPECT_EQ(Resources::load<AudioClip>("no such sound"), nullptr);
    // The same name gives the same clip, rendered once.
    EXPECT_EQ(Resources::load<AudioClip>("coin"), Resources::load<AudioClip>("coin"));
}

TEST_F(PresentationFixture, SourcePlaysForExactlyTheClipLength) {
    GameObject* go = createObject("Sfx");
    auto* src = go->addComponent<AudioSource>();
    src->clip = SoundSynth::clip("win");
    EXPECT_FALSE(src->isPlaying()); // no clip when it was enabled
    const float len = src->clip->length();
    src->play();
    EXPECT_TRUE(src->isPlaying());
    // The number of whole frames that fit in the clip. A clip of 0.51 s at 1/60 s per frame gives
    // 30.6, so n is 30: after 29 frames 0.483 s have played and the source still runs, and three
    // more frames reach 0.533 s, past the end.
    const int n = static_cast<int>(std::floor(len / kFrame));
    frames(n - 1);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), kFrame * static_cast<float>(n - 1), 1e-4f);
    frames(3); // past the end by a frame or two, whatever the rounding of 1/60
    EXPECT_FALSE(src->isPlaying());

    // Double speed halves the time; a loop never stops.
    src->pitch = 2;
    src->play();
    // At double speed each frame covers two frames of clip. With n = 30 that is 17 frames covering
    // 34, more than the 30.6 needed; the extra two also make up for the integer division when n is
    // odd.
    frames(n / 2 + 2);
    EXPECT_FALSE(src->isPlaying());
    src->pitch = 1;
    src->loop = true;
    src->play();
    // About three clip lengths, so a source that wrapped just once and then stopped would fail
    // here.
    frames(n * 3);
    EXPECT_TRUE(src->isPlaying());
    src->stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(PresentationFixture, SourcesMadeAndDestroyedAtRunTime) {
    auto* device = new RecordingDevice();
    // The audio system takes ownership. The raw pointer stays usable only while this device is
    // installed, so don't set another one before the last check that reads it.
    AudioSystem::get().setDevice(std::unique_ptr<AudioDevice>(device));
    GameObject* holder = createObject("AudioManager");
    std::vector<AudioSource*> sources;
    // Three balloon pops at once: three overlapping sources.
    for (int i = 0; i < 3; ++i) {
        auto* s = holder->addComponent<AudioSource>();
        s->clip = SoundSynth::clip("balloon_pop_" + std::to_string(i));
        s->play();
        sources.push_back(s);
    }
    frames(1);
    for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(device->created, 3);
    EXPECT_EQ(device->started.size(), 3u);
    // Each source is scheduled for destruction after its own clip's length, so a pop is heard to
    // its end before its component goes.
    for (AudioSource* s : sources) destroy(s, s->clip->length());
    // This wait must outlast the longest of the three pops; a preset lengthened beyond it would
    // leave sources alive and fail the next check. Afterwards the pointers in sources are
    // dangling.
    seconds(0.2f);
    EXPECT_TRUE(holder->getComponents<AudioSource>().empty());
    // Matches the three voices created above: destroying a source gives its voice back to the
    // device.
    EXPECT_EQ(device->destroyed, 3);
    // A one-shot overlaps the clip and does not count as the source playing.
    auto* s = holder->addComponent<AudioSource>();
    s->playOneShot(SoundSynth::clip("coin"), 0.5f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 1);
    // No frame has run since the call, so the one-shot must reach the device at once. The source
    // has no clip of its own; the sound comes entirely from the argument.
    EXPECT_THAT(device->oneShots, ::testing::ElementsAre("coin"));
    // Has to be longer than the coin clip, since the count drops when the one-shot has finished.
    seconds(0.4f);
    EXPECT_EQ(s->oneShotCount(), 0);
}

TEST_F(PresentationFixture, PlayOnAwakePlaysOnEveryActivationAndDeactivationStops) {
    GameObject* go = createObject("Door");
    // Deactivated before the component is added, so the clip can be assigned before the first
    // activation. Adding the source to an active object would enable it with no clip to play.
    go->setActive(false);
    auto* src = go->addComponent<AudioSource>();
    src->clip = SoundSynth::clip("door");
    go->setActive(true);
    EXPECT_TRUE(src->isPlaying());
    // Lets the clip advance, so that the zero time checked at the end shows a restart from the
    // beginning and not a resume.
    frames(3);
    go->setActive(false);
    EXPECT_FALSE(src->isPlaying());
    go->setActive(true);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->time(), 0.0f);
}

TEST_F(PresentationFixture, ListenerVolumeAndPause) {
    auto* device = new RecordingDevice();
    AudioSystem::get().setDevice(std::unique_ptr<AudioDevice>(device));
    GameObject* go = createObject("Music");
    auto* src = go->addComponent<AudioSource>();
    src->clip = SoundSynth::clip("win");
    src->play();
    frames(1);
    EXPECT_FLOAT_EQ(device->listenerVolume, 1.0f);

    AudioListener::setVolume(0);
    // The device is checked after a frame has run, while the static getter holds the value that
    // was set.
    frames(1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_FLOAT_EQ(device->listenerVolume, 0.0f);
    EXPECT_TRUE(src->isPlaying()); // muted, not stopped
    AudioListener::setVolume(1);

    const float before = src->time();
    AudioListener::setPause(true);
    // Ten frames would move a running source by about 0.17 s, far more than the float comparison
    // tolerates.
    frames(10);
    EXPECT_TRUE(device->listenerPaused);
    EXPECT_FLOAT_EQ(src->time(), before); // paused sources do not advance
    // Set while the listener is still paused, so the advance in the next frame can come only from
    // this flag.
    src->ignoreListenerPause = true;
    frames(1);
    EXPECT_GT(src->time(), before);
    AudioListener::setPause(false);
    EXPECT_FALSE(AudioListener::pause());
}

TEST_F(PresentationFixture, VolumeTweenReachesItsEnd) {
    auto* src = createObject("Fade")->addComponent<AudioSource>();
    tween::volume(src, 0.0f, 0.5f);
    seconds(0.25f);
    // Wide bounds around the midpoint: the volume must be on its way, but the easing curve is not
    // pinned down.
    EXPECT_GT(src->volume, 0.1f);
    EXPECT_LT(src->volume, 0.9f);
    // Brings the total to 0.55 s, past the 0.5 s duration. The tween must then land on its exact
    // target, not on the last interpolated value.
    seconds(0.3f);
    EXPECT_FLOAT_EQ(src->volume, 0.0f);
}

TEST_F(PresentationFixture, SceneFilesNameClips) {
    const char* scene = R"({"objects": [{"name": "Gun", "components": [
        {"type": "AudioSource", "fields": {"clip": "shot", "volume": 0.7, "playOnAwake": false, "spatialBlend": 1,
                                           "minDistance": 50, "maxDistance": 200}}]}]})";
    ASSERT_TRUE(SceneManager::loadFromString(scene, "clips"));
    auto* src = findObject("Gun")->getComponent<AudioSource>();
    ASSERT_NE(src->clip, nullptr);
    EXPECT_EQ(src->clip->name, "shot");
    EXPECT_FLOAT_EQ(src->maxDistance, 200);
    // The clip is set, so the silence here is due to playOnAwake being false in the scene.
    EXPECT_FALSE(src->isPlaying());
    LogCapture capture;
    // A misspelt clip name fails the whole load instead of leaving a source with a null clip, and
    // the error quotes the name.
    EXPECT_FALSE(SceneManager::loadFromString(
        R"({"objects": [{"components": [{"type": "AudioSource", "fields": {"clip": "shoot"}}]}]})", "bad"));
    EXPECT_THAT(SceneManager::lastError(), ::testing::HasSubstr("no audio clip named \"shoot\""));
}

TEST_F(PresentationFixture, HapticLevelsRumbleAControllerOrLog) {
    std::vector<HapticType> played;
    auto token = Haptics::played().subscribe([&](HapticType t) { played.push_back(t); });
    {
        LogCapture capture;
        Haptics::play(0);
        Haptics::play(2);
        Haptics::play(7); // not a level
        Haptics::vibrate(1);
        EXPECT_TRUE(capture.contains("haptic: light impact"));
        EXPECT_TRUE(capture.contains("haptic: heavy impact"));
        EXPECT_TRUE(capture.contains("vibrate: 1 ms"));
    }
    // Neither the out-of-range level 7 nor the plain vibrate raises the event; just levels 0 and 2
    // do.
    EXPECT_THAT(played, ::testing::ElementsAre(HapticType::LightImpact, HapticType::HeavyImpact));

    std::vector<std::uint32_t> pulses;
    // Returning true reports the rumble as handled, which is why no "haptic:" line is logged
    // below. Calls with zero duration are left out of the list.
    Haptics::setRumble([&](float, float, std::uint32_t ms) {
        if (ms) pulses.push_back(ms);
        return true;
    });
    {
        LogCapture capture;
        Haptics::play(1);
        Haptics::play(HapticType::Failure); // three pulses, spread over time
        // Later pulses are sent from update(), so time is stepped by hand: 20 frames are about
        // 0.33 s, enough for the whole pattern.
        for (int i = 0; i < 20; ++i) Haptics::update(kFrame);
        EXPECT_FALSE(capture.contains("haptic:"));
    }
    // 35 comes from level 1; 40, 40 and 60 are the Failure pattern, in order.
    EXPECT_THAT(pulses, ::testing::ElementsAre(35u, 40u, 40u, 60u));
    // The handler and the subscriber capture local vectors by reference, so both are removed
    // before those vectors go out of scope.
    Haptics::setRumble(nullptr);
    Haptics::played().unsubscribe(token);
}

} // namespace
} // namespace rr
