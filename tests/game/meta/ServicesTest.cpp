// The raw vibrator calls and the self-contained sound player.

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/haptics/Haptics.h"
#include "platform/scenefile/SceneLoader.h"
#include "services/SoundPlayer.h"
#include "services/VibrationManager.h"
#include "support/RuntimeFixture.h"

#include <vector>

namespace rr::test {
namespace {

struct Buzz {
    float strength;
    std::uint32_t ms;
};

class ServicesTest : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // Stands in for the motor: a call with strength or length is logged as a buzz, one with
        // neither counts as a stop. The second strength is ignored.
        Haptics::setRumble([this](float low, float, std::uint32_t ms) {
            if (low > 0 || ms > 0) buzzes.push_back({low, ms});
            else ++stops;
            return true;
        });
    }
    void TearDown() override {
        // The callback holds a pointer to this fixture, so it is removed before the fixture is
        // destroyed.
        Haptics::setRumble(nullptr);
        RuntimeFixture::TearDown();
    }
    // Advances the haptics clock alone, in kFrame steps; no scene frames run, so the pattern
    // timing depends on nothing else.
    void step(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) Haptics::update(kFrame);
    }
    std::vector<Buzz> buzzes;
    int stops = 0;
};

TEST_F(ServicesTest, TheRawVibratorCallsVibrateAndCancelForReal) {
    GX_Vibration::Vibrate();
    ASSERT_EQ(buzzes.size(), 1u);
    EXPECT_GT(buzzes[0].ms, 0u) << "the default buzz has a length";
    GX_Vibration::Vibrate(std::int64_t{1});
    EXPECT_EQ(buzzes.back().ms, 1u);
    buzzes.clear();
    // Off 0, on 100, off 50, on 200: two buzzes, 150 ms apart; played once.
    GX_Vibration::Vibrate({0, 100, 50, 200}, -1);
    // With no initial wait the first buzz starts at once and the second is due at 100 + 50 = 150
    // ms, so it is absent after 0.1 s and present after 0.3 s in total.
    step(0.1f);
    ASSERT_EQ(buzzes.size(), 1u);
    EXPECT_EQ(buzzes[0].ms, 100u);
    step(0.2f);
    ASSERT_EQ(buzzes.size(), 2u);
    EXPECT_EQ(buzzes[1].ms, 200u);
    step(1.0f);
    EXPECT_EQ(buzzes.size(), 2u);
    EXPECT_FALSE(Haptics::patternPlaying());
    // Repeating from index 0 goes on until cancelled; cancel stops the motor.
    buzzes.clear();
    GX_Vibration::Vibrate({100, 50}, 0);
    step(1.0f);
    // One cycle lasts 150 ms and buzzes start at 100, 250, 400, 550, 700 and 850 ms, so five
    // leaves room for frame rounding.
    EXPECT_GE(buzzes.size(), 5u);
    GX_Vibration::Cancel();
    EXPECT_EQ(stops, 1);
    const std::size_t atCancel = buzzes.size();
    step(1.0f);
    EXPECT_EQ(buzzes.size(), atCancel);
}

TEST_F(ServicesTest, TheSoundPlayerGlidesFadesAndCleansUp) {
    GameObject* go = createObject("Voice");
    auto* player = go->addComponent<SoundPlayer>();
    QZ_AudioClip attack;
    attack.type = SoundEffects::SfxType::Attack;
    attack.audioClips = {Resources::load<AudioClip>("click")};
    attack.startPitch = 1;
    attack.endPitch = 0.5f;
    attack.hasFadeOut = true;
    player->clips.push_back(attack);
    player->StopSound(SoundEffects::SfxType::Jump); // nothing plays: nothing happens
    player->PlaySound(SoundEffects::SfxType::Fall);  // a kind it does not know
    EXPECT_TRUE(player->audioSources.empty());
    player->PlayTest();
    ASSERT_EQ(player->audioSources.size(), 1u);
    // A handle, not a pointer: the source goes with its clip (0.06 s plus the clean-up margin).
    Ref<AudioSource> s = player->audioSources[0];
    EXPECT_FLOAT_EQ(s->pitch, 1.0f);
    frames(5);
    ASSERT_TRUE(s) << "the source lives while its clip plays";
    // Pitch falls by 0.005 a frame towards 0.5, so five frames give 0.975. The tolerance of 0.006
    // allows for one frame more or less.
    EXPECT_NEAR(s->pitch, 1.0f - 5 * 0.005f, 0.006f);
    EXPECT_LT(s->volume, 1.0f);
    // Read from the player's own clip list, which outlives the source.
    const float length = player->clips[0].audioClips[0]->length();
    seconds(length + 0.2f);
    EXPECT_TRUE(player->audioSources.empty()) << "the source goes once the clip has played";
    EXPECT_FALSE(player->clips[0].source);
    player->PlayTest();
    // Stopping by hand must clean up like a clip that ran out, down to the component on the
    // object.
    player->StopSound(SoundEffects::SfxType::Attack);
    frames(1);
    EXPECT_TRUE(player->audioSources.empty());
    EXPECT_EQ(go->getComponent<AudioSource>(), nullptr);
}

} // namespace
} // namespace rr::test
