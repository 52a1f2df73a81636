/*
 * Loads a font per style, bakes its glyphs as distance fields into a square atlas and measures
 * text. get() tries the candidate files once, load() prepares the metrics and bakes printable
 * ASCII, and glyph() bakes other characters on first use and caches them. Metrics and quads are in
 * pixels at kBaseSize; measure() scales them to the wanted size. The bytes in file_ must stay in
 * place as long as info_ is used, because stb_truetype reads outlines from them.
 */
#include "platform/ui/Font.h"

#include "platform/core/Log.h"

#include <stb_truetype.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace rr {

struct Font::Info {
    stbtt_fontinfo font;
};

// Defined here, where Info is a complete type, as destroying info_ requires.
Font::~Font() = default;

namespace {

constexpr int kPadding = 8;

std::vector<std::filesystem::path> candidates(FontStyle style) {
    const char* file = style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::vector<std::filesystem::path> dirs;
    // First in the list, so a font in this directory wins over the system ones.
    if (const char* env = std::getenv("RAGDOLL_RAILS_FONT_DIR")) dirs.emplace_back(env);
    // Where Debian's fonts-dejavu-core puts them.
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    dirs.emplace_back("/usr/local/share/fonts/truetype/dejavu");
    std::vector<std::filesystem::path> out;
    for (const auto& d : dirs) out.push_back(d / file);
    return out;
}

} // namespace

// Needs i < s.size() and moves i by at least one byte, so loops over a string end. The bytes C3 A9
// give (0x03 << 6) | 0x29 = 0xE9.
std::uint32_t nextCodepoint(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = 0;
    std::uint32_t cp = 0;
    if ((b & 0xe0) == 0xc0) {
        extra = 1;
        cp = b & 0x1f;
    } else if ((b & 0xf0) == 0xe0) {
        extra = 2;
        cp = b & 0x0f;
    } else if ((b & 0xf8) == 0xf0) {
        extra = 3;
        cp = b & 0x07;
    } else {
        return 0xfffd;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed: the next call starts at it, so a cut-off sequence
        // doesn't swallow the character after it.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) return 0xfffd;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
    }
    return cp;
}

Font* Font::get(FontStyle style) {
    struct Slot {
        std::unique_ptr<Font> font;
        bool tried = false;
    };
    static Slot slots[2];
    Slot& slot = slots[style == FontStyle::Bold ? 1 : 0];
    if (!slot.tried) {
        // Set before loading, so a failed search is logged once per style and later calls return
        // null straight away.
        slot.tried = true;
        std::unique_ptr<Font> f(new Font());
        bool ok = false;
        for (const auto& path : candidates(style))
            if (std::filesystem::exists(path) && f->load(path.string())) {
                ok = true;
                break;
            }
        if (ok) slot.font = std::move(f);
        else log::error("no font file found for text (install fonts-dejavu-core or set RAGDOLL_RAILS_FONT_DIR)");
    }
    return slot.font.get();
}

bool Font::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that can't be read also ends up empty here.
    if (file_.empty()) return false;
    info_ = std::make_unique<Info>();
    if (!stbtt_InitFont(&info_->font, file_.data(), stbtt_GetFontOffsetForIndex(file_.data(), 0))) return false;
    scale_ = stbtt_ScaleForPixelHeight(&info_->font, kBaseSize);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&info_->font, &a, &d, &g);
    ascent_ = static_cast<float>(a) * scale_;
    descent_ = static_cast<float>(d) * scale_;
    lineGap_ = static_cast<float>(g) * scale_;
    atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    // Must come last: bake() uses the scale and writes into the atlas set up above.
    for (std::uint32_t c = 32; c < 127; ++c) glyph(c);
    return true;
}

Glyph Font::bake(std::uint32_t cp) {
    Glyph g;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(cp), &adv, &lsb);
    g.advance = static_cast<float>(adv) * scale_;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // 128 is the value on the outline, higher inside. The padding leaves room for the field to
    // fall off outside it.
    unsigned char* sdf = stbtt_GetCodepointSDF(&info_->font, scale_, static_cast<int>(cp), kPadding, 128,
                                               kFieldPerPixel * 255.0f, &w, &h, &xoff, &yoff);
    // Characters without an outline, such as the space, keep their advance but stay invisible.
    if (!sdf) return g;
    // Glyphs fill shelves from left to right; a new shelf starts above the tallest glyph of the
    // last. The spare pixel keeps neighbours from bleeding in when the atlas is filtered.
    if (penX_ + w + 1 > kAtlasSize) {
        penX_ = 1;
        penY_ += shelf_ + 1;
        shelf_ = 0;
    }
    if (penY_ + h + 1 > kAtlasSize) {
        // The atlas is full (thousands of glyphs): show nothing rather than overwrite others.
        stbtt_FreeSDF(sdf, nullptr);
        return g;
    }
    // stb gives rows top to bottom; the atlas keeps them bottom to top like every texture.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            atlas_[static_cast<std::size_t>(penY_ + (h - 1 - y)) * kAtlasSize + static_cast<std::size_t>(penX_ + x)] =
                sdf[y * w + x];
    stbtt_FreeSDF(sdf, nullptr);
    const float inv = 1.0f / static_cast<float>(kAtlasSize);
    g.uvMin = Vec2(static_cast<float>(penX_), static_cast<float>(penY_)) * inv;
    g.uvMax = Vec2(static_cast<float>(penX_ + w), static_cast<float>(penY_ + h)) * inv;
    // stb's y points down from the baseline, the quad's up: yoff = -30 and h = 40 give a bottom of
    // -10 and a top of 30.
    g.quadMin = Vec2(static_cast<float>(xoff), static_cast<float>(-(yoff + h)));
    g.quadMax = Vec2(static_cast<float>(xoff + w), static_cast<float>(-yoff));
    g.visible = true;
    penX_ += w + 1;
    shelf_ = std::max(shelf_, h);
    // Lets the holder of an older copy of the atlas see that it is out of date.
    ++atlasVersion_;
    return g;
}

const Glyph& Font::glyph(std::uint32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    Glyph g = bake(cp);
    // A character the font lacks borrows the '?' glyph if baking gave neither picture nor advance.
    // '?' itself is excluded, or the call would recurse without end.
    if (!g.visible && g.advance == 0 && cp != 0x20 && stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp)) == 0 &&
        cp != '?')
        g = glyph('?');
    return glyphs_.emplace(cp, g).first->second;
}

float Font::kerning(std::uint32_t a, std::uint32_t b) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a), static_cast<int>(b))) * scale_;
}

// Not const, because measuring may bake new glyphs. Line breaks get no special treatment: the
// result is the width of one line.
float Font::measure(std::string_view text, float size) {
    const float k = size / kBaseSize;
    float w = 0;
    std::uint32_t prev = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = nextCodepoint(text, i);
        // A prev of 0 means there is no character to the left yet, so the first one gets no
        // kerning.
        if (prev) w += kerning(prev, cp) * k;
        w += glyph(cp).advance * k;
        prev = cp;
    }
    return w;
}

} // namespace rr
