// What the window build makes on other cores at start-up: the textures' mipmaps, the fonts'
// glyphs rendered in parallel, the UI atlas painted in the background. Each must come out the
// same as made in one go on one thread, wherever and in whatever order the work ran.

#include "PresentationFixture.h"

#include "platform/audio/SoundSynth.h"
#include "platform/render/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/Sprite.h"

#include <gtest/gtest.h>

namespace rr::test {
namespace {

Texture texture(int w, int h, std::initializer_list<std::uint8_t> rgba) {
    Texture t("t", w, h);
    t.pixels.assign(rgba);
    return t;
}

TEST(TextureMipmapTest, EachLevelAveragesTheFourPixelsAboveIt) {
    // Red values 0, 40, 80, 120 on the bottom row, 160, 200, 240, 255 on the top one.
    Texture t = texture(4, 2, {0,   0, 0, 255, 40,  0, 0, 255, 80,  0, 0, 255, 120, 0, 0, 255,
                               160, 0, 0, 255, 200, 0, 0, 255, 240, 0, 0, 0,   255, 0, 0, 0});
    const auto& levels = t.mipmaps();
    ASSERT_EQ(levels.size(), 2u); // 2 x 1, then 1 x 1
    ASSERT_EQ(levels[0].size(), 2u * 1 * 4);
    EXPECT_EQ(levels[0][0], (0 + 40 + 160 + 200 + 2) / 4);
    EXPECT_EQ(levels[0][4], (80 + 120 + 240 + 255 + 2) / 4);
    EXPECT_EQ(levels[0][7], (255 + 255 + 0 + 0 + 2) / 4); // alpha is averaged too
    ASSERT_EQ(levels[1].size(), 4u);
    EXPECT_EQ(levels[1][0], (levels[0][0] + levels[0][4] + levels[0][0] + levels[0][4] + 2) / 4);
}

TEST(TextureMipmapTest, OddAndThinSidesHalveDownToOnePixel) {
    const struct {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    } cases[] = {{5, 3, {{2, 1}, {1, 1}}}, {1, 8, {{1, 4}, {1, 2}, {1, 1}}}, {1, 1, {}}, {128, 128, {}}};
    for (const auto& c : cases) {
        Texture t("t", c.w, c.h);
        const auto& levels = t.mipmaps();
        if (c.w == 128) {
            EXPECT_EQ(levels.size(), 7u);
            continue;
        }
        ASSERT_EQ(levels.size(), c.sizes.size()) << c.w << "x" << c.h;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(mipmapSize(c.w, static_cast<int>(i) + 1), c.sizes[i].first);
            EXPECT_EQ(mipmapSize(c.h, static_cast<int>(i) + 1), c.sizes[i].second);
            EXPECT_EQ(levels[i].size(), static_cast<std::size_t>(c.sizes[i].first * c.sizes[i].second * 4));
        }
    }
}

TEST(TextureMipmapTest, AChangedTextureGetsNewMipmaps) {
    Texture t = texture(2, 1, {10, 10, 10, 10, 30, 30, 30, 30});
    EXPECT_EQ(t.mipmaps()[0][0], 20);
    t.setPixel(0, 0, Color(1, 1, 1, 1));
    EXPECT_EQ(t.mipmaps()[0][0], 20); // not marked changed: the kept chain
    t.markChanged();
    EXPECT_EQ(t.mipmaps()[0][0], (255 + 30 + 1) / 2);
}

TEST(FontStartupTest, GlyphsBakedTogetherLandWhereOneByOneTheyWould) {
    std::unique_ptr<Font> together = Font::open(FontStyle::Bold, false), oneByOne = Font::open(FontStyle::Bold, false);
    if (!together) GTEST_SKIP() << "no font file on this machine";
    ASSERT_TRUE(oneByOne);
    // Repeats, a space and characters beyond ASCII.
    const std::string text = "PLAY STATS? Keep anonymous play statistics \xe2\x82\xac \xc3\xa9t\xc3\xa9!";
    together->prepare(text);
    for (std::size_t i = 0; i < text.size();) oneByOne->glyph(nextCodepoint(text, i));
    EXPECT_EQ(together->atlas(), oneByOne->atlas());
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = nextCodepoint(text, i);
        const Glyph &a = together->glyph(cp), &b = oneByOne->glyph(cp);
        EXPECT_EQ(a.uvMin, b.uvMin) << cp;
        EXPECT_EQ(a.uvMax, b.uvMax) << cp;
        EXPECT_EQ(a.advance, b.advance) << cp;
    }
    EXPECT_FALSE(together->glyph(' ').visible);
}

TEST(FontStartupTest, AFontLoadedOnFirstUseHasTheAsciiBakedTheSameEveryTime) {
    std::unique_ptr<Font> a = Font::open(FontStyle::Normal), b = Font::open(FontStyle::Normal);
    if (!a) GTEST_SKIP() << "no font file on this machine";
    ASSERT_TRUE(b);
    const std::uint32_t versionAfterLoad = a->atlasVersion();
    EXPECT_EQ(a->atlas(), b->atlas());
    for (char c : Font::kAscii) (void)a->glyph(static_cast<unsigned char>(c));
    EXPECT_EQ(a->atlasVersion(), versionAfterLoad); // nothing left to bake
    // Baked in code-point order, each right of the one before it or on a shelf above.
    for (std::uint32_t c = 34; c < 127; ++c) {
        const Glyph &before = a->glyph(c - 1), &g = a->glyph(c);
        EXPECT_TRUE(g.uvMin.x > before.uvMin.x || g.uvMin.y > before.uvMin.y) << char(c);
    }
    // The window build's font bakes none until asked, then the same glyph shapes.
    std::unique_ptr<Font> lazy = Font::open(FontStyle::Normal, false);
    const std::uint32_t untouched = lazy->atlasVersion();
    lazy->prepare("Hi");
    EXPECT_EQ(lazy->atlasVersion(), untouched + 2);
    EXPECT_EQ(lazy->glyph('H').advance, a->glyph('H').advance);
    EXPECT_EQ(lazy->glyph('H').quadMax - lazy->glyph('H').quadMin, a->glyph('H').quadMax - a->glyph('H').quadMin);
}

TEST_F(PresentationFixture, TheBackgroundAtlasIsTheOneDrawnFrom) {
    SpriteSet::paintInBackground();
    const auto& atlas = SpriteSet::atlas();
    ASSERT_TRUE(atlas);
    EXPECT_FALSE(SpriteSet::paintTask().pending());
    EXPECT_EQ(atlas->width, 2048);
    EXPECT_EQ(atlas->height & (atlas->height - 1), 0) << atlas->height << " is not a power of two";
    for (const std::string& name : SpriteSet::names()) {
        const SpriteRef s = SpriteSet::get(name);
        EXPECT_GE(s->uvMin.x, 0.0f) << name;
        EXPECT_GE(s->uvMin.y, 0.0f) << name;
        EXPECT_LE(s->uvMax.x, 1.0f) << name;
        EXPECT_LE(s->uvMax.y, 1.0f) << name;
        EXPECT_NEAR((s->uvMax.y - s->uvMin.y) * static_cast<float>(atlas->height), s->size.y, 1e-3f) << name;
    }
    // The plain white sprite's middle is white and opaque.
    const Vec2 white = SpriteSet::whiteUv();
    const Color c = atlas->getPixel(static_cast<int>(white.x * static_cast<float>(atlas->width)),
                                    static_cast<int>(white.y * static_cast<float>(atlas->height)));
    EXPECT_EQ(c, Color(1, 1, 1, 1));
}

TEST_F(PresentationFixture, SoundsMadeInTheBackgroundAreTheOnesPlayed) {
    SoundSynth::warmUpInBackground();
    for (const std::string& name : SoundSynth::presetNames()) {
        const AudioClipRef clip = SoundSynth::clip(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_FALSE(clip->samples.empty()) << name;
        EXPECT_EQ(SoundSynth::clip(name), clip) << name; // kept, not made again
    }
    EXPECT_FALSE(SoundSynth::warmUpTask().pending());
}

} // namespace
} // namespace rr::test
