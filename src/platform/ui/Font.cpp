/*
 * Loads a font file and keeps its glyphs as signed distance fields in one atlas, drawn at a base
 * size and scaled from there. get() hands out one font per style, loading it on the spot or
 * waiting for loadInBackground(). A glyph is made in three steps: render() computes the field,
 * place() packs it into the atlas and keep() caches the result. Only render() leaves the font
 * unchanged, so prepare() can run it in parallel, while the other two stay on one thread.
 */
#include "platform/ui/Font.h"

#include "platform/core/Log.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace rr {

struct Font::Info {
    stbtt_fontinfo font;
};

// Defined here, after Info, because destroying info_ needs the complete type.
Font::~Font() = default;

static_assert(Font::kAscii.size() == 127 - 32, "every printable ASCII character once");

namespace {

// Pixels of field around each glyph's outline. They are part of the stored size, so quads reach
// this far past the visible shape.
constexpr int kPadding = 8;

std::vector<std::filesystem::path> candidates(FontStyle style) {
    const char* file = style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::vector<std::filesystem::path> dirs;
    // Comes first in the list, so a directory set by the user wins over the system's.
    if (const char* env = std::getenv("RAGDOLL_RAILS_FONT_DIR")) dirs.emplace_back(env);
    // Where Debian's fonts-dejavu-core puts them.
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    dirs.emplace_back("/usr/local/share/fonts/truetype/dejavu");
    std::vector<std::filesystem::path> out;
    for (const auto& d : dirs) out.push_back(d / file);
    return out;
}

} // namespace

// Needs i < s.size() and moves i by at least one byte, so loops over a text end even on broken
// input. Example: the bytes c3 a9 give 3 << 6 | 0x29 = 0xe9, an e with an acute accent.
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
        // A stray continuation byte or an impossible lead byte becomes the replacement character.
        return 0xfffd;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that doesn't fit is not consumed, so the next call starts on it and a cut-off
        // sequence doesn't swallow the character after it.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) return 0xfffd;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
    }
    return cp;
}

struct Font::Slot {
    std::unique_ptr<Font> font;
    bool tried = false;
    std::unique_ptr<Font> loaded; // made by the background load, taken by get()
    BackgroundTask loading;       // last, so that at exit it is joined before the rest goes
};

Font::Slot& Font::slot(FontStyle style) {
    static Slot slots[2];
    return slots[style == FontStyle::Bold ? 1 : 0];
}

std::unique_ptr<Font> Font::open(FontStyle style, bool bakeAscii) {
    for (const auto& path : candidates(style)) {
        std::unique_ptr<Font> f(new Font());
        // A file that exists but doesn't load is passed over and the next directory gets its turn.
        if (std::filesystem::exists(path) && f->load(path.string())) {
            if (bakeAscii) f->prepare(kAscii);
            return f;
        }
    }
    return nullptr;
}

Font* Font::get(FontStyle style) {
    Slot& s = slot(style);
    if (!s.tried) {
        // Set before the outcome is known, so a missing font is searched for and logged once, not
        // on every call.
        s.tried = true;
        if (s.loading.pending()) {
            // The task writes s.loaded, which may be read only after this wait. It stays null if
            // the load found no font.
            s.loading.wait();
            s.font = std::move(s.loaded);
        } else {
            s.font = open(style);
        }
        if (!s.font) log::error("no font file found for text (install fonts-dejavu-core or set RAGDOLL_RAILS_FONT_DIR)");
    }
    return s.font.get();
}

// With threads the ASCII is baked while the window opens; the browser build has none (its
// task runs at once), so there the first frame bakes only what it shows and
// Presentation::afterFirstFrame the rest.
#if defined(__EMSCRIPTEN__)
constexpr bool kBakeAsciiInBackground = false;
#else
constexpr bool kBakeAsciiInBackground = true;
#endif

void Font::loadInBackground() {
    for (FontStyle style : {FontStyle::Normal, FontStyle::Bold}) {
        Slot& s = slot(style);
        // Once get() has settled a style, or a load is under way, a second one would be wasted
        // work.
        if (s.tried || s.loading.pending()) continue;
        s.loading = BackgroundTask([&s, style] { s.loaded = open(style, kBakeAsciiInBackground); });
    }
}

const BackgroundTask& Font::loadTask(FontStyle style) { return slot(style).loading; }

bool Font::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (file_.empty()) return false;
    info_ = std::make_unique<Info>();
    // stb_truetype keeps a pointer into file_ instead of copying it, so file_ must stay unchanged
    // for as long as info_ is in use.
    if (!stbtt_InitFont(&info_->font, file_.data(), stbtt_GetFontOffsetForIndex(file_.data(), 0))) return false;
    scale_ = stbtt_ScaleForPixelHeight(&info_->font, kBaseSize);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&info_->font, &a, &d, &g);
    ascent_ = static_cast<float>(a) * scale_;
    descent_ = static_cast<float>(d) * scale_;
    lineGap_ = static_cast<float>(g) * scale_;
    atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    return true;
}

// Reads the font data and writes nothing of the font's own, which is what lets prepare() call it
// from several threads.
Font::Field Font::render(std::uint32_t cp) const {
    Field f;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(cp), &adv, &lsb);
    f.advance = static_cast<float>(adv) * scale_;
    // The field is 128 on the outline and higher inside, changing by kFieldPerPixel * 255 for each
    // pixel of distance.
    unsigned char* sdf = stbtt_GetCodepointSDF(&info_->font, scale_, static_cast<int>(cp), kPadding, 128,
                                               kFieldPerPixel * 255.0f, &f.width, &f.height, &f.xoff, &f.yoff);
    // Characters without a shape, such as the space, have an advance but no pixels.
    if (!sdf) return f;
    f.pixels.assign(sdf, sdf + static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height));
    stbtt_FreeSDF(sdf, nullptr);
    return f;
}

// Packs glyphs left to right in rows, each row as tall as its tallest glyph. Changes the pen and
// the atlas, so calls must not overlap.
Glyph Font::place(const Field& f) {
    Glyph g;
    g.advance = f.advance;
    if (f.pixels.empty()) return g;
    const int w = f.width, h = f.height;
    // Starts a new row when the glyph and its one-pixel gap don't fit. The gap keeps filtered
    // sampling from picking up a neighbour.
    if (penX_ + w + 1 > kAtlasSize) {
        penX_ = 1;
        penY_ += shelf_ + 1;
        shelf_ = 0;
    }
    // The atlas is full (thousands of glyphs): show nothing rather than overwrite others.
    if (penY_ + h + 1 > kAtlasSize) return g;
    // stb gives rows top to bottom; the atlas keeps them bottom to top like every texture.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            atlas_[static_cast<std::size_t>(penY_ + (h - 1 - y)) * kAtlasSize + static_cast<std::size_t>(penX_ + x)] =
                f.pixels[static_cast<std::size_t>(y * w + x)];
    const float inv = 1.0f / static_cast<float>(kAtlasSize);
    g.uvMin = Vec2(static_cast<float>(penX_), static_cast<float>(penY_)) * inv;
    g.uvMax = Vec2(static_cast<float>(penX_ + w), static_cast<float>(penY_ + h)) * inv;
    // stb measures downwards from the baseline and quads go upwards, hence the flipped signs: yoff
    // -30 with height 40 gives a quad from -10 to 30.
    g.quadMin = Vec2(static_cast<float>(f.xoff), static_cast<float>(-(f.yoff + h)));
    g.quadMax = Vec2(static_cast<float>(f.xoff + w), static_cast<float>(-f.yoff));
    g.visible = true;
    penX_ += w + 1;
    shelf_ = std::max(shelf_, h);
    // Goes up with each glyph drawn into the atlas, so a copy of it can be recognised as out of
    // date.
    ++atlasVersion_;
    return g;
}

const Glyph& Font::keep(std::uint32_t cp, Glyph g) {
    // A code point with no shape, no advance and no glyph in the font borrows the entry of '?',
    // sharing its place in the atlas. '?' itself is excluded, or a font without one would recurse
    // for ever.
    if (!g.visible && g.advance == 0 && cp != 0x20 && stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp)) == 0 &&
        cp != '?')
        g = glyph('?');
    return glyphs_.emplace(cp, g).first->second;
}

const Glyph& Font::glyph(std::uint32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    return keep(cp, place(render(cp)));
}

void Font::prepare(std::string_view text) {
    std::vector<std::uint32_t> missing;
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = nextCodepoint(text, i);
        // Each missing character is listed once, as a duplicate would be rendered and take atlas
        // space twice.
        if (!glyphs_.count(cp) && std::find(missing.begin(), missing.end(), cp) == missing.end()) missing.push_back(cp);
    }
    // A glyph takes about half a millisecond; a few are not worth starting threads for.
    constexpr std::size_t kWorthThreads = 4;
    if (missing.size() < kWorthThreads) {
        for (std::uint32_t cp : missing) glyph(cp);
        return;
    }
    std::vector<Field> fields(missing.size());
    // Each job writes only its own element of fields, so no lock is needed. Placing waits until
    // all are done and goes in text order, so the atlas layout doesn't depend on thread timing.
    parallelFor(static_cast<int>(missing.size()),
                [&](int i) { fields[static_cast<std::size_t>(i)] = render(missing[static_cast<std::size_t>(i)]); });
    for (std::size_t i = 0; i < missing.size(); ++i) keep(missing[i], place(fields[i]));
}

float Font::kerning(std::uint32_t a, std::uint32_t b) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a), static_cast<int>(b))) * scale_;
}

// Adds advances and kerning at the base size, scaled to `size`. Glyphs not met before are rendered
// on the way, so measuring new text can change the atlas.
float Font::measure(std::string_view text, float size) {
    const float k = size / kBaseSize;
    float w = 0;
    std::uint32_t prev = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = nextCodepoint(text, i);
        // The first character has no predecessor, and 0 stands for that.
        if (prev) w += kerning(prev, cp) * k;
        w += glyph(cp).advance * k;
        prev = cp;
    }
    return w;
}

} // namespace rr
