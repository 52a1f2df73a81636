// Sounds by number: the shared channel cuts off, separate sources overlap and are kept for the next.

#include "game/support/LevelFixture.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "services/AudioManager.h"

#include <algorithm>
#include <vector>

namespace rr::test {
namespace {

class AudioManagerTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        LevelSpec spec;
        spec.withRig = false;
        spec.extraObjects = R"({"name": "Audio", "components": [
            {"type": "AudioSource", "fields": {"playOnAwake": false}},
            {"type": "AudioManager", "fields": {
                "sfxManager": {"audios": ["click", "door", "explosion"]},
                "balloonClips": ["balloon_pop_0", "balloon_pop_1", "balloon_pop_2"]}}]})";
        load(spec);
        audio = AudioManager::instance.get();
        ASSERT_NE(audio, nullptr);
    }
    int sourceCount() const {
        return static_cast<int>(audio->gameObject()->getComponents<AudioSource>().size());
    }
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, TwoPlaysInOneFrameLeaveOnlyTheSecond) {
    audio->Play(1);
    audio->Play(2);
    EXPECT_EQ(audio->audioSource->clip->name, "explosion");
    EXPECT_TRUE(audio->audioSource->isPlaying());
    EXPECT_EQ(sourceCount(), 1) << "the shared channel is one source";
}

TEST_F(AudioManagerTest, SeparateSourcesOverlapStopAfterTheirClipAndAreKeptForTheNext) {
    audio->PlayBaloonSound();
    audio->PlayBaloonSound();
    audio->PlayBaloonSound();
    EXPECT_EQ(sourceCount(), 4) << "sounds at once each have a source";
    float longest = 0;
    std::vector<AudioSource*> separate;
    for (AudioSource* s : audio->gameObject()->getComponents<AudioSource>())
        if (s != audio->audioSource.get()) {
            EXPECT_TRUE(s->isPlaying());
            longest = std::max(longest, s->clip->length());
            separate.push_back(s);
        }
    seconds(longest + 0.05f);
    for (AudioSource* s : separate) EXPECT_FALSE(s->isPlaying()) << "each stops after its own clip";
    EXPECT_EQ(sourceCount(), 4) << "and is kept for the next sound";

    AudioSource* sep = audio->PlayInSeperateAudioSource(2);
    ASSERT_NE(sep, nullptr);
    EXPECT_NE(std::find(separate.begin(), separate.end(), sep), separate.end()) << "a kept source plays it";
    EXPECT_EQ(sep->clip->name, "explosion");
    EXPECT_TRUE(sep->isPlaying());
    seconds(sep->clip->length() * 0.5f);
    EXPECT_TRUE(sep->isPlaying());
    // Four at once while one still sounds: three spare ones, then one more.
    for (int i = 0; i < 4; ++i) audio->PlayBaloonSound();
    EXPECT_EQ(sourceCount(), 6);
    EXPECT_EQ(sep->clip->name, "explosion") << "a source still sounding is not taken";
    seconds(std::max(longest, sep->clip->length()) + 0.05f);
    EXPECT_FALSE(sep->isPlaying());
}

TEST_F(AudioManagerTest, IdsOutsideTheTableAreLoggedNotPlayed) {
    LogCapture logs;
    audio->Play(40);
    EXPECT_FALSE(audio->audioSource->isPlaying());
    EXPECT_TRUE(logs.contains("sound id 40", LogLevel::Error));
}

} // namespace
} // namespace rr::test
