// Sounds by number: the shared channel cuts off, throw-away sources overlap and clean up.

#include "game/support/LevelFixture.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "services/AudioManager.h"

namespace rr::test {
namespace {

// Loads a level without the rig that holds one Audio object, whose manager gets three numbered
// sounds and three balloon clips. The tests play by number or by balloon call and then count the
// AudioSource components on that object: one is the shared channel, and the ones beyond it are
// throw-away sources.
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
        // Read after load, because the manager exists only once the scene text has been built.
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
    // Ids count from 0 in the audios list, so 1 is "door" and 2 is "explosion".
    EXPECT_EQ(audio->audioSource->clip->name, "explosion");
    EXPECT_TRUE(audio->audioSource->isPlaying());
    EXPECT_EQ(sourceCount(), 1) << "the shared channel is one source";
}

TEST_F(AudioManagerTest, ThrowAwaySourcesOverlapAndGoAfterTheirClip) {
    audio->PlayBaloonSound();
    audio->PlayBaloonSound();
    audio->PlayBaloonSound();
    // The shared channel plus three throw-away sources makes 4.
    EXPECT_EQ(sourceCount(), 4);
    float longest = 0;
    for (AudioSource* s : audio->gameObject()->getComponents<AudioSource>())
        if (s != audio->audioSource.get()) {
            EXPECT_TRUE(s->isPlaying());
            longest = std::max(longest, s->clip->length());
        }
    // Waiting for the longest of the three clips, plus a small margin, covers them all even when
    // their lengths differ.
    seconds(longest + 0.05f);
    EXPECT_EQ(sourceCount(), 1) << "each throw-away source is removed after its own clip";

    AudioSource* sep = audio->PlayInSeperateAudioSource(2);
    ASSERT_NE(sep, nullptr);
    EXPECT_EQ(sep->clip->name, "explosion");
    seconds(sep->clip->length() * 0.5f);
    EXPECT_EQ(sourceCount(), 2);
    // The length is read here while the source still exists. After this step the source is gone
    // and sep must not be used again.
    seconds(sep->clip->length() * 0.5f + 0.05f);
    EXPECT_EQ(sourceCount(), 1);
}

TEST_F(AudioManagerTest, IdsOutsideTheTableAreLoggedNotPlayed) {
    LogCapture logs;
    audio->Play(40);
    EXPECT_FALSE(audio->audioSource->isPlaying());
    EXPECT_TRUE(logs.contains("sound id 40", LogLevel::Error));
}

} // namespace
} // namespace rr::test
