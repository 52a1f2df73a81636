#pragma once
// TrueType text through stb_truetype. Glyphs are baked once as signed distance fields into a
// single-channel atlas, so text stays crisp at every size and outlines cost nothing extra.
// The fonts come from Debian's fonts-dejavu-core (or $RAGDOLL_RAILS_FONT_DIR).

#include "platform/core/Math.h"
#include "platform/core/Parallel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rr {

enum class FontStyle { Normal, Bold };

struct Glyph {
    float advance = 0;               // at the base size
    Vec2 quadMin{0}, quadMax{0};     // relative to the pen on the baseline, y up
    Vec2 uvMin{0}, uvMax{0};
    bool visible = false;
};

class Font {
public:
    // Pixel height glyphs are baked at; layouts scale from it.
    static constexpr float kBaseSize = 64.0f;
    // Distance-field spread: one pixel of the base size moves the field by this much (0..1).
    static constexpr float kFieldPerPixel = 16.0f / 255.0f;
    static constexpr int kAtlasSize = 1024;

    // The printable ASCII characters, which a font loaded on first use has baked already.
    static constexpr std::string_view kAscii =
        " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

    // The font of that style, loaded on first use (with kAscii baked); nullptr (logged once)
    // when no file is found.
    static Font* get(FontStyle style);
    // The window build's start: reads both styles and bakes their ASCII on threads of their own
    // while the window opens, so no text of the first frame waits for glyphs (the same atlas as
    // a load on first use); the first get() of a style waits for its task. The browser build,
    // without threads, bakes none there: its first frame bakes only the glyphs it shows
    // (prepare() and glyph()) and, after it, prepare(kAscii) the rest.
    static void loadInBackground();
    // The background load's figures for one style (nothing ran when it was never started).
    static const BackgroundTask& loadTask(FontStyle style);
    // A font of that style of its own, read from the first file that loads, not the shared
    // one, with kAscii baked or none; nullptr when no file loads (nothing logged, so it can
    // run on any thread).
    static std::unique_ptr<Font> open(FontStyle style, bool bakeAscii = true);

    // Bakes the glyphs of `utf8` not baked yet, several at once on the machine's cores, placed
    // in the order they first appear (as glyph() one by one would place them).
    void prepare(std::string_view utf8);
    const Glyph& glyph(std::uint32_t codepoint);
    float kerning(std::uint32_t a, std::uint32_t b) const;
    float ascent() const { return ascent_; }   // at the base size
    float descent() const { return descent_; } // negative
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    // Atlas, one byte per pixel, rows bottom to top.
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    std::uint32_t atlasVersion() const { return atlasVersion_; }

    // Width of one line of text at `size` (no wrapping).
    float measure(std::string_view utf8, float size);

    ~Font();

private:
    // A glyph's distance field before it has a place in the atlas.
    struct Field {
        float advance = 0;
        int width = 0, height = 0, xoff = 0, yoff = 0;
        std::vector<std::uint8_t> pixels; // rows top to bottom; empty for a glyph with no shape
    };
    struct Slot;
    static Slot& slot(FontStyle style);

    Font() = default;
    bool load(const std::string& path);
    // Renders the field (reads the font only, so several glyphs render at once).
    Field render(std::uint32_t codepoint) const;
    // Gives the field its place in the atlas.
    Glyph place(const Field& field);
    // Keeps a baked glyph; one the font lacks is kept as its "?".
    const Glyph& keep(std::uint32_t codepoint, Glyph g);

    std::vector<unsigned char> file_;
    struct Info;
    std::unique_ptr<Info> info_;
    float scale_ = 1;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    std::vector<std::uint8_t> atlas_;
    std::uint32_t atlasVersion_ = 1;
    int penX_ = 1, penY_ = 1, shelf_ = 0;
};

// Decodes the next code point of UTF-8 text at `i` (advancing it); bad bytes read as U+FFFD.
std::uint32_t nextCodepoint(std::string_view text, std::size_t& i);

} // namespace rr
