// Sounds by number: the shared channel cuts off, separate sounds overlap on sources kept from the
// manager's wake, and past their number take the one that ends first.

#include "game/support/LevelFixture.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "services/AudioManager.h"

#include <algorithm>
#include <vector>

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
    const int sources = sourceCount();
    audio->Play(1);
    audio->Play(2);
    EXPECT_EQ(audio->audioSource->clip->name, "explosion");
    EXPECT_TRUE(audio->audioSource->isPlaying());
    EXPECT_EQ(sourceCount(), sources) << "the shared channel is one source";
    for (AudioSource* s : audio->gameObject()->getComponents<AudioSource>()) {
        if (s == audio->audioSource.get()) continue;
        EXPECT_FALSE(s->isPlaying()) << "nothing plays apart";
    }
}

TEST_F(AudioManagerTest, SeparateSoundsPlayOnKeptSourcesAndPastTheLimitTakeTheOneEndingFirst) {
    constexpr int kKept = AudioManager::kSeparateSounds;
    ASSERT_EQ(sourceCount(), 1 + kKept) << "the shared channel and the separate sources, made as it woke";
    auto separate = [&] {
        std::vector<AudioSource*> out;
        for (AudioSource* s : audio->gameObject()->getComponents<AudioSource>())
            if (s != audio->audioSource.get()) out.push_back(s);
        return out;
    };
    auto playing = [&] {
        int n = 0;
        for (AudioSource* s : separate()) n += s->isPlaying() ? 1 : 0;
        return n;
    };
    audio->PlayBaloonSound();
    audio->PlayBaloonSound();
    audio->PlayBaloonSound();
    EXPECT_EQ(playing(), 3) << "sounds at once each have a source";
    float longest = 0;
    for (AudioSource* s : separate())
        if (s->isPlaying()) longest = std::max(longest, s->clip->length());
    seconds(longest + 0.05f);
    EXPECT_EQ(playing(), 0) << "each stops after its own clip";
    EXPECT_EQ(sourceCount(), 1 + kKept) << "and is kept for the next sound";

    AudioSource* sep = audio->PlayInSeperateAudioSource(2);
    ASSERT_NE(sep, nullptr);
    const std::vector<AudioSource*> kept = separate();
    EXPECT_NE(std::find(kept.begin(), kept.end(), sep), kept.end()) << "a kept source plays it";
    EXPECT_EQ(sep->clip->name, "explosion");
    seconds(sep->clip->length() * 0.5f);
    EXPECT_TRUE(sep->isPlaying());
    // Every other kept source takes a sound: a source still sounding is not taken while one is spare.
    for (int i = 1; i < kKept; ++i) audio->PlayBaloonSound();
    EXPECT_EQ(playing(), kKept);
    EXPECT_EQ(sep->clip->name, "explosion");
    // One more: no source is added, the one whose sound ends first is cut short for it.
    AudioSource* endsFirst = nullptr;
    for (AudioSource* s : separate())
        if (!endsFirst || s->clip->length() - s->time() < endsFirst->clip->length() - endsFirst->time()) endsFirst = s;
    AudioSource* taken = audio->PlayInSeperateAudioSource(0);
    EXPECT_EQ(sourceCount(), 1 + kKept);
    EXPECT_EQ(taken, endsFirst);
    EXPECT_EQ(taken->clip->name, "click");
    EXPECT_EQ(taken->time(), 0.0f);
    EXPECT_EQ(playing(), kKept);
    // Its own length frees it: the cut sound's release comes to nothing.
    seconds(taken->clip->length() + 0.05f);
    EXPECT_FALSE(taken->isPlaying());
}

TEST_F(AudioManagerTest, IdsOutsideTheTableAreLoggedNotPlayed) {
    LogCapture logs;
    audio->Play(40);
    EXPECT_FALSE(audio->audioSource->isPlaying());
    EXPECT_TRUE(logs.contains("sound id 40", LogLevel::Error));
}

} // namespace
} // namespace rr::test
