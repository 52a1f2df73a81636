/*
 * Turns images and text into quads and triangles appended to the caller's UiMeshBuilder.
 * Image::populate tints its colour, fits the rect to the sprite's aspect if asked, then draws nine
 * slices, a partial fill or one quad. Text::populate first calls layout(), which keeps the fitted
 * size, wrapped lines and their widths between frames, and then walks the glyphs once for the
 * shadow, once for the outline and once for the fill. Font metrics are held at the base size, so
 * what is read from the font is scaled to the drawn size. The registrations at the end name the
 * enums and fields for the type registry.
 */
#include "platform/ui/Graphic.h"

#include "platform/scenefile/TypeRegistry.h"
#include "platform/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
// Alpha multiplies too, so fades combine (0.5 under 0.5 gives 0.25) and white changes nothing.
Color mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
} // namespace

// ---------------------------------------------------------------------------------------------
// Image

void appendSliced(UiMeshBuilder& out, const Sprite& sprite, const UiRect& rect, const Color& c, float ppu) {
    // Nine slices: corners keep their size (scaled down when the rect is too small).
    const Vec2 mn = rect.min(), mx = rect.max();
    // Border order is x left, y bottom, z right, w top.
    Vec4 b = sprite.border * ppu;
    // Opposite borders shrink together until they just meet: borders of 20 + 20 in a rect 30 wide
    // give 0.75, so 15 each and an empty middle. The axes scale separately, and the small floor
    // avoids dividing by zero for a sprite without borders.
    const float sx = std::min(1.0f, rect.width / std::max(b.x + b.z, 1e-4f));
    const float sy = std::min(1.0f, rect.height / std::max(b.y + b.w, 1e-4f));
    b.x *= sx;
    b.z *= sx;
    b.y *= sy;
    b.w *= sy;
    const Vec2 uvSize = sprite.uvMax - sprite.uvMin;
    // Taken from the unscaled border, so a corner squeezed on screen still shows its whole piece
    // of the texture. A border of 16 on a sprite 64 wide covers a quarter of the uv span.
    const Vec4 ub(sprite.border.x / sprite.size.x * uvSize.x, sprite.border.y / sprite.size.y * uvSize.y,
                  sprite.border.z / sprite.size.x * uvSize.x, sprite.border.w / sprite.size.y * uvSize.y);
    const float xs[4] = {mn.x, mn.x + b.x, mx.x - b.z, mx.x};
    const float ys[4] = {mn.y, mn.y + b.y, mx.y - b.w, mx.y};
    const float us[4] = {sprite.uvMin.x, sprite.uvMin.x + ub.x, sprite.uvMax.x - ub.z, sprite.uvMax.x};
    const float vs[4] = {sprite.uvMin.y, sprite.uvMin.y + ub.y, sprite.uvMax.y - ub.w, sprite.uvMax.y};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) out.quad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, c);
}

void Image::populate(UiMeshBuilder& out, const UiRect& rect, const Color& tint) {
    const Color c = mul(mul(color, tint), stateTint);
    Vec2 mn = rect.min(), mx = rect.max();
    // With no sprite both uv corners are the same point, so the whole shape samples one spot of
    // the texture and shows the plain colour.
    const Vec2 uvMin = sprite ? sprite->uvMin : SpriteSet::whiteUv();
    const Vec2 uvMax = sprite ? sprite->uvMax : SpriteSet::whiteUv();
    if (sprite && preserveAspect && type != ImageType::Sliced) {
        // Shrinks the side that is too long and keeps the centre: a 200 x 100 sprite (want 2) in a
        // 100 x 100 rect (have 1) gets half.y = 50 / 2 = 25 and is drawn 100 x 50.
        const float want = sprite->size.x / sprite->size.y;
        const float have = rect.width / std::max(rect.height, 1e-4f);
        const Vec2 centre = rect.center();
        Vec2 half(rect.width * 0.5f, rect.height * 0.5f);
        if (have > want) half.x = half.y * want;
        else half.y = half.x / want;
        mn = centre - half;
        mx = centre + half;
    }

    // Sliced is the default type, so an image with no sprite or a sprite without borders passes
    // through here to the single quad at the end.
    if (type == ImageType::Sliced && sprite && sprite->hasBorder()) {
        appendSliced(out, *sprite, {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}, c, pixelsPerUnitMultiplier);
        return;
    }

    if (type == ImageType::Filled) {
        const float f = math::clamp01(fillAmount);
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
            Vec2 qmin = mn, qmax = mx, tmin = uvMin, tmax = uvMax;
            const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
            // Position and uv are cut by the same fraction, which uncovers the picture instead of
            // squashing it. At 0.25 with origin 0, a rect 200 wide draws its first 50 units with
            // the first quarter of the uv span.
            if (fillOrigin == 0) {
                qmax[axis] = mn[axis] + (mx[axis] - mn[axis]) * f;
                tmax[axis] = uvMin[axis] + (uvMax[axis] - uvMin[axis]) * f;
            } else {
                qmin[axis] = mx[axis] - (mx[axis] - mn[axis]) * f;
                tmin[axis] = uvMax[axis] - (uvMax[axis] - uvMin[axis]) * f;
            }
            out.quad(qmin, qmax, tmin, tmax, c);
            return;
        }
        // Radial: a fan from the centre out to the rect's edge.
        const Vec2 centre = (mn + mx) * 0.5f, half = (mx - mn) * 0.5f;
        // A full turn has 64 triangles and smaller fills proportionally fewer: 0.1 gives ceil(6.4)
        // = 7.
        const int steps = std::max(1, static_cast<int>(std::ceil(64.0f * f)));
        // Angle 0 points up and grows clockwise. The ray stops at whichever side it meets first:
        // with half sizes of 50, 45 degrees gives t = 50 / 0.707, about 70.7, which is the corner.
        // The floors keep rays along an axis from dividing by zero.
        auto edge = [&](float angle) {
            const Vec2 d(std::sin(angle), std::cos(angle));
            const float t = std::min(half.x / std::max(std::fabs(d.x), 1e-5f), half.y / std::max(std::fabs(d.y), 1e-5f));
            return centre + d * t;
        };
        // The uv comes from the point's place in the box, so a wedge shows the same part of the
        // sprite as the full quad would.
        auto vert = [&](Vec2 p) {
            const Vec2 t = (p - mn) / glm::max(mx - mn, Vec2(1e-5f));
            return UiVertex{p, uvMin + (uvMax - uvMin) * t, c, 0, 0.5f};
        };
        // Each step of fillOrigin is a quarter turn clockwise: 0 top, 1 right, 2 bottom, 3 left.
        const float start = static_cast<float>(fillOrigin) * 0.5f * kPi;
        const float dir = fillClockwise ? 1.0f : -1.0f;
        for (int i = 0; i < steps; ++i) {
            const float a0 = start + dir * 2 * kPi * f * static_cast<float>(i) / static_cast<float>(steps);
            const float a1 = start + dir * 2 * kPi * f * static_cast<float>(i + 1) / static_cast<float>(steps);
            // Going counter-clockwise swaps the two rim points, so both directions give triangles
            // of the same winding.
            if (fillClockwise) out.triangle(vert(centre), vert(edge(a0)), vert(edge(a1)));
            else out.triangle(vert(centre), vert(edge(a1)), vert(edge(a0)));
        }
        return;
    }
    out.quad(mn, mx, uvMin, uvMax, c);
}

// ---------------------------------------------------------------------------------------------
// Text

std::vector<std::string> Text::wrapLines(float size, float width) {
    std::vector<std::string> lines;
    Font* font = Font::get(fontStyle);
    auto measure = [&](const std::string& s) {
        // Without a font, widths are estimated at 0.6 of the size per byte, so wrapping still
        // works.
        return font ? font->measure(s, size) : static_cast<float>(s.size()) * size * 0.6f;
    };
    std::size_t start = 0;
    // The <= lets empty text give one empty line, and "a\n" give "a" and an empty line after it.
    while (start <= text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!wrap || width <= 0) {
            lines.push_back(para);
        } else {
            std::string line;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t j = para.find(' ', i);
                if (j == std::string::npos) j = para.size();
                const std::string word = para.substr(i, j - i);
                const std::string candidate = line.empty() ? word : line + " " + word;
                // Breaks come before the word that would overflow. A word wider than the rect gets
                // a line to itself and runs past the edge, since words are not split.
                if (!line.empty() && measure(candidate) > width) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                i = j + 1;
            }
            // Pushed even when empty, so a blank paragraph keeps its height.
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

float Text::fittedSize(const UiRect& rect) {
    if (!bestFit) return fontSize;
    Font* font = Font::get(fontStyle);
    const float lineH = (font ? font->lineHeight() / Font::kBaseSize : 1.2f) * lineSpacing;
    float size = fontSize;
    while (size > minSize) {
        // Wrapped again at each size tried, because smaller text may need fewer lines.
        const auto lines = wrapLines(size, rect.width);
        float widest = 0;
        for (const auto& l : lines) widest = std::max(widest, font ? font->measure(l, size) : 0.6f * size * static_cast<float>(l.size()));
        if (widest <= rect.width + 0.5f && lineH * size * static_cast<float>(lines.size()) <= rect.height + 0.5f) break;
        // Steps are 5% but at least 1: 48 goes to 45.6, 12 goes to 11. At minSize the loop ends
        // without another check, so very long text can still overflow.
        size = std::max(minSize, size - std::max(1.0f, size * 0.05f));
    }
    return size;
}

const Text::Layout& Text::layout(const UiRect& rect) {
    Layout& l = layout_;
    // The key holds what changes sizes or line breaks. Colours, alignment, outline, shadow and the
    // rect's position are applied in populate(), so changing them keeps the layout. A new field
    // that affects wrapping must join both this test and the copies below.
    if (l.text == text && l.fontSize == fontSize && l.width == rect.width && l.height == rect.height && l.style == fontStyle &&
        l.wrap == wrap && l.bestFit == bestFit && l.minSize == minSize && l.lineSpacing == lineSpacing)
        return l;
    l.text = text;
    l.fontSize = fontSize;
    l.width = rect.width;
    l.height = rect.height;
    l.style = fontStyle;
    l.wrap = wrap;
    l.bestFit = bestFit;
    l.minSize = minSize;
    l.lineSpacing = lineSpacing;
    // The glyphs the layout measures, baked together.
    if (Font* font = Font::get(fontStyle)) font->prepare(text);
    // The size must be settled first, as the lines and widths are computed from it.
    l.size = fittedSize(rect);
    l.lines = wrapLines(l.size, rect.width);
    l.widths.clear();
    Font* font = Font::get(fontStyle);
    for (const std::string& line : l.lines) l.widths.push_back(font ? font->measure(line, l.size) : 0.0f);
    return l;
}

void Text::populate(UiMeshBuilder& out, const UiRect& rect, const Color& tint) {
    Font* font = Font::get(fontStyle);
    if (!font || text.empty()) return;
    const Layout& lay = layout(rect);
    const float size = lay.size;
    const float k = size / Font::kBaseSize;
    const float lineH = font->lineHeight() * k * lineSpacing;
    const auto& lines = lay.lines;
    // Relies on TextAnchor listing its values in rows of three: MiddleRight is 5, so column 2 and
    // row 1.
    const int col = static_cast<int>(alignment) % 3; // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(alignment) / 3; // 0 upper, 1 middle, 2 lower
    const float blockH = lineH * static_cast<float>(lines.size());
    // Cap-height centring reads better than the full ascent for digits and capitals.
    const float visualAscent = font->ascent() * k * 0.86f;
    float top;
    if (row == 0) top = rect.y + rect.height;
    else if (row == 1) top = rect.y + rect.height * 0.5f + blockH * 0.5f;
    else top = rect.y + blockH;
    const Color fill = mul(mul(color, tint), stateTint);
    const float fillCut = 0.5f;
    const float fontKind = fontStyle == FontStyle::Bold ? 2.0f : 1.0f;
    // A lower cut takes in more of the field around the glyph. A width of 0.05 is 3.2 base pixels,
    // which lowers the cut by about 0.2 to 0.3; the floor is reached near a width of 0.112.
    const float outlineCut = std::max(0.05f, 0.5f - outlineWidth * Font::kBaseSize * Font::kFieldPerPixel);

    struct Pass {
        Vec2 offset;
        Color color;
        float cut;
    };
    Pass passes[3];
    int passCount = 0;
    // The shadow takes the outline's cut when there is one, so it matches the outlined shape.
    // Shadow and outline follow the text's alpha but not its hue or stateTint.
    if (shadowOffset != Vec2(0) && shadowColor.a > 0)
        passes[passCount++] = {shadowOffset, mul(shadowColor, Color(1, 1, 1, tint.a * color.a)), outlineWidth > 0 ? outlineCut : fillCut};
    if (outlineWidth > 0) passes[passCount++] = {Vec2(0), mul(outlineColor, Color(1, 1, 1, tint.a * color.a)), outlineCut};
    passes[passCount++] = {Vec2(0), fill, fillCut};

    // Whole passes run back to front, so one letter's outline does not cover the fill of its
    // neighbour.
    for (int p = 0; p < passCount; ++p) {
        for (std::size_t li = 0; li < lines.size(); ++li) {
            const std::string& line = lines[li];
            const float w = lay.widths[li];
            float x = rect.x;
            if (col == 1) x = rect.x + (rect.width - w) * 0.5f;
            else if (col == 2) x = rect.x + rect.width - w;
            // Centres the capitals in their line: with lineH 60 and visualAscent 40, the first
            // baseline is 10 + 40 = 50 below top.
            const float baseline = top - (lineH - visualAscent) * 0.5f - visualAscent - lineH * static_cast<float>(li);
            std::uint32_t prev = 0;
            for (std::size_t i = 0; i < line.size();) {
                const std::uint32_t cp = nextCodepoint(line, i);
                // prev is 0 at the start of a line, so no kerning carries over from the line
                // above.
                if (prev) x += font->kerning(prev, cp) * k;
                const Glyph& g = font->glyph(cp);
                if (g.visible) {
                    const Vec2 o = Vec2(x, baseline) + passes[p].offset;
                    out.quad(o + g.quadMin * k, o + g.quadMax * k, g.uvMin, g.uvMax, passes[p].color, fontKind, passes[p].cut);
                }
                x += g.advance * k;
                prev = cp;
            }
        }
    }
}

// The numbers follow the declaration order of the enumerators and must change with it.
RR_REGISTER_ENUM(ImageType, {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}});
RR_REGISTER_ENUM(FillMethod, {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
RR_REGISTER_ENUM(FontStyle, {{"Normal", 0}, {"Bold", 1}});
RR_REGISTER_ENUM(TextAnchor, {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                              {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}});

// stateTint is left out, since Selectable sets it at run time.
RR_REGISTER_COMPONENT(Graphic, t) {
    t.field("color", &Graphic::color);
    t.field("raycastTarget", &Graphic::raycastTarget);
}

RR_REGISTER_COMPONENT(Image, t) {
    t.base<Graphic>();
    t.field("sprite", &Image::sprite);
    t.field("type", &Image::type);
    t.field("fillMethod", &Image::fillMethod);
    t.field("fillOrigin", &Image::fillOrigin);
    t.field("fillAmount", &Image::fillAmount);
    t.field("fillClockwise", &Image::fillClockwise);
    t.field("preserveAspect", &Image::preserveAspect);
    t.field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

RR_REGISTER_COMPONENT(Text, t) {
    t.base<Graphic>();
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("fontStyle", &Text::fontStyle);
    t.field("alignment", &Text::alignment);
    t.field("lineSpacing", &Text::lineSpacing);
    t.field("wrap", &Text::wrap);
    t.field("bestFit", &Text::bestFit);
    t.field("minSize", &Text::minSize);
    t.field("outlineWidth", &Text::outlineWidth);
    t.field("outlineColor", &Text::outlineColor);
    t.field("shadowOffset", &Text::shadowOffset);
    t.field("shadowColor", &Text::shadowColor);
}

} // namespace rr
