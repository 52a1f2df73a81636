/*
 * Makes textures by name, either painted in code or read from a PNG, and holds their RGBA bytes
 * and smaller mipmap levels. Texture::load() looks in its cache, then in the painters() table,
 * then on disk, and shares one object per name. A painter is a function from u, v in 0..1 to a
 * colour, which paint() evaluates at every pixel centre. The painters are built from small
 * coverage helpers and a fixed hash, so a name gives the same picture on every run. Rows are
 * stored bottom to top, so v grows upwards.
 */
#include "platform/render/Texture.h"

#include "platform/core/Log.h"
#include "platform/scenefile/Assets.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <stb_image.h>

namespace rr {

// Starts as opaque white, four bytes per pixel. The sizes are cast to unsigned, so they must not
// be negative.
Texture::Texture(std::string n, int w, int h) : name(std::move(n)), width(w), height(h) {
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
}

// Outside the image this gives clear rather than wrapping or clamping. Inside, pixel (1, 2) of a
// texture 4 wide starts at byte (2 * 4 + 1) * 4 = 36.
Color Texture::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::setPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    // Clamps before rounding, so painters may overshoot 1. Rounding to nearest lets a value from
    // getPixel() come back as the same byte.
    auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(math::clamp01(v) * 255.0f)); };
    p[0] = b(c.r);
    p[1] = b(c.g);
    p[2] = b(c.b);
    p[3] = b(c.a);
}

// Returns the levels below full size, so entry 0 is level 1; the full image stays in pixels. The
// chain is rebuilt only when version_ has moved, and setPixel() does not move it.
const std::vector<std::vector<std::uint8_t>>& Texture::mipmaps() {
    if (mipmapsVersion_ == version_) return mipmaps_;
    mipmaps_.clear();
    // Recorded before the size check, so a texture without enough pixels gives an empty list and
    // is not tried again until its version changes.
    mipmapsVersion_ = version_;
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return mipmaps_;
    const std::vector<std::uint8_t>* above = &pixels;
    // Runs until both sides are 1, so a long narrow image goes on halving its long side. A 1 x 1
    // texture has no further levels.
    for (int level = 1, w = width, h = height; w > 1 || h > 1; ++level) {
        const int nw = mipmapSize(width, level), nh = mipmapSize(height, level);
        std::vector<std::uint8_t> out(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * 4);
        const std::uint8_t* src = above->data();
        for (int y = 0; y < nh; ++y) {
            // Two source rows and columns per pixel; a side of one pixel (or an odd last one)
            // repeats its edge.
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const auto at = [&](int px, int py) {
                    return src + (static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px)) * 4;
                };
                const std::uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
                std::uint8_t* o = &out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) + static_cast<std::size_t>(x)) * 4];
                // The 2 rounds to nearest instead of down: 10, 10, 11 and 11 sum to 42 and give
                // 11. Alpha is averaged like the colours, without weighting them.
                for (int k = 0; k < 4; ++k) o[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
            }
        }
        mipmaps_.push_back(std::move(out));
        // Taken again after each push_back, since growing the outer list can move its elements.
        above = &mipmaps_.back();
        w = nw;
        h = nh;
    }
    return mipmaps_;
}

namespace {

using Painter = std::function<Color(float u, float v)>;

// A smooth step that is flat at both ends: a quarter of the way gives 0.156, halfway 0.5. e0 and
// e1 must differ, or this divides by zero.
float smooth01(float e0, float e1, float x) {
    const float t = math::clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
// Coverage of a disc, anti-aliased over `aa` uv units.
float disc(float u, float v, float cx, float cy, float r, float aa = 0.01f) {
    // The fade is centred on the rim: with r 0.05 and aa 0.01, coverage is full within 0.04, half
    // at 0.05 and gone at 0.06.
    const float d = std::sqrt((u - cx) * (u - cx) + (v - cy) * (v - cy));
    return 1.0f - smooth01(r - aa, r + aa, d);
}
// Distance is measured in radii, so the rim lies at 1 and aa has to be scaled to match. For radii
// 0.10 and 0.12 the fade runs from 0.9 to 1.1.
float ellipse(float u, float v, float cx, float cy, float rx, float ry, float aa = 0.01f) {
    const float du = (u - cx) / rx, dv = (v - cy) / ry;
    const float d = std::sqrt(du * du + dv * dv);
    return 1.0f - smooth01(1.0f - aa / std::min(rx, ry), 1.0f + aa / std::min(rx, ry), d);
}
// Distance from point to segment.
float segDist(float u, float v, float ax, float ay, float bx, float by) {
    const float px = u - ax, py = v - ay, dx = bx - ax, dy = by - ay;
    // Clamping the projection makes points beyond an end measure to that end, which gives lines
    // round caps. The two ends must differ, or the division is 0 / 0.
    const float t = math::clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
    const float ex = px - dx * t, ey = py - dy * t;
    return std::sqrt(ex * ex + ey * ey);
}
// w is half the line's width, since it is compared with the distance to the centre line.
float line(float u, float v, float ax, float ay, float bx, float by, float w, float aa = 0.01f) {
    return 1.0f - smooth01(w - aa, w + aa, segDist(u, v, ax, ay, bx, by));
}
// A lattice hash in 0..1, for the ground textures' irregularity.
float hash2(int x, int y) {
    // Unsigned arithmetic wraps by definition, so large products and negative coordinates are well
    // defined. The last step keeps 16 bits, so both 0 and 1 can come out.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}
// Smooth value noise on a `cells` x `cells` lattice that wraps, so a texture made of it tiles.
float tiledNoise(float u, float v, int cells) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = smooth01(0, 1, x - static_cast<float>(x0)), fy = smooth01(0, 1, y - static_cast<float>(y0));
    // Wraps the lattice so opposite edges share their values: with 4 cells, u = 0.99 lies between
    // columns 3 and 4, and 4 becomes 0. Adding cells before the second remainder brings negative
    // indices into range.
    auto at = [&](int i, int j) { return hash2(((i % cells) + cells) % cells, ((j % cells) + cells) % cells); };
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return a + (b - a) * fy;
}
// Two octaves of it, 0..1.
float tiledNoise2(float u, float v, int cells) { return tiledNoise(u, v, cells) * 0.65f + tiledNoise(u, v, cells * 2) * 0.35f; }
Color shade(float k) { return Color(k, k, k); }

// The settings' grounds and roads. Each is a near-white pattern the material's colour tints, so
// one texture serves every colour of its kind, and each wraps at its edges (they tile).
// Grass: soft patches of lighter and darker green with a few short blades.
Color grass(float u, float v) {
    // The base lies between 0.86 and 1, and a blade takes off up to 0.10. Doubling the cells for
    // the second octave keeps the lattice whole, so the sum still wraps.
    float k = 0.86f + 0.14f * tiledNoise2(u, v, 4);
    const float fu = std::fmod(u * 16, 1.0f), fv = std::fmod(v * 16, 1.0f);
    const int cu = static_cast<int>(u * 16), cv = static_cast<int>(v * 16);
    // About 45% of the 16 x 16 cells get a blade. The offsets on the cell numbers here and below
    // make the choice and the two positions draw different hash values.
    if (hash2(cu, cv + 91) > 0.55f) {
        const float ox = 0.3f + 0.4f * hash2(cu + 7, cv), oy = 0.3f + 0.4f * hash2(cu, cv + 7);
        k -= 0.10f * line(fu, fv, ox, oy, ox + 0.08f, oy + 0.32f, 0.05f, 0.04f);
    }
    return shade(k);
}
// Sand: wind ripples that wander, over a faint mottle.
Color sand(float u, float v) {
    // Ten ripples along v, shifted by a wave with two whole periods across u. Both counts must be
    // whole numbers for the edges to meet.
    const float ripple = 0.5f + 0.5f * std::sin((v * 10 + 0.35f * std::sin(u * 2 * kPi * 2)) * 2 * kPi);
    return shade(0.88f + 0.06f * ripple + 0.06f * tiledNoise(u, v, 8));
}
// Snow: soft drifts, almost white, with the odd glint.
Color snow(float u, float v) {
    float k = 0.90f + 0.10f * tiledNoise2(u, v, 4);
    const int cu = static_cast<int>(u * 32), cv = static_cast<int>(v * 32);
    // About 7% of the 32 x 32 cells go to full white, each as a whole square.
    if (hash2(cu, cv) > 0.93f) k = 1.0f;
    return shade(k);
}
// Planks: boards along v with dark gaps, their ends staggered, each board its own shade.
Color planks(float u, float v) {
    constexpr int kBoards = 4;
    const int board = std::min(static_cast<int>(u * kBoards), kBoards - 1);
    const float fu = u * kBoards - static_cast<float>(board);
    // Shifts each board's ends by 0.37 of the length, so neighbouring joints do not line up.
    const float along = std::fmod(v + 0.37f * static_cast<float>(board), 1.0f);
    // The factors even out the gaps. Darkening starts below 0.25, which is 0.25 / 6 of a
    // quarter-wide board at the sides and 0.25 / 24 of the full length at the ends: about 0.0104
    // uv both ways.
    const float gap = std::min(std::min(fu, 1 - fu) * 6.0f, std::min(along, 1 - along) * 24.0f);
    const float grain = 0.5f + 0.5f * std::sin((fu * 3 + v * 40 + 0.6f * std::sin(v * 2 * kPi * 3)) * kPi);
    const float k = 0.84f + 0.08f * hash2(board, 3) + 0.05f * grain;
    return shade(k * (0.72f + 0.28f * smooth01(0.0f, 0.25f, gap)));
}
// Cobbles: rounded stones in staggered rows with dark joints.
Color cobbles(float u, float v) {
    constexpr float kRows = 4, kCols = 4;
    const float row = std::floor(v * kRows);
    // Odd rows move by half a stone. The row count must stay even, or the stagger would not match
    // where the texture repeats.
    const float x = u * kCols + (static_cast<int>(row) % 2 ? 0.5f : 0.0f);
    const float fu = std::fmod(x, 1.0f), fv = v * kRows - row;
    const float ex = std::min(fu, 1 - fu) * 2.0f, ey = std::min(fv, 1 - fv) * 2.0f;
    const float edge = std::min(ex, ey);
    // The remainder gives a stone cut by the right edge the same shade as its other half on the
    // left: in an odd row u = 0.95 gives x = 4.3, so column 4 becomes column 0.
    const float stone = 0.82f + 0.12f * hash2(static_cast<int>(std::floor(x)) % static_cast<int>(kCols), static_cast<int>(row));
    const float dome = 0.92f + 0.08f * std::sqrt(std::max(0.0f, ex * ey));
    // The joint colour takes over near a stone's edge. All channels are equal, so the red one
    // serves as the grey.
    return shade(lerp(Color(0.62f, 0.62f, 0.62f), shade(stone * dome), smooth01(0.06f, 0.22f, edge)).r);
}
// Water: light wave crests that wander over the blue.
Color water(float u, float v) {
    // Every wave count is whole, so the pattern tiles. The two waves peak at 1.6 together, and
    // crests show only above 1.05, where both are high.
    const float w = std::sin((v * 6 + 0.25f * std::sin(u * 2 * kPi * 3)) * 2 * kPi) + 0.6f * std::sin((u * 4 - v * 2) * 2 * kPi);
    const float crest = smooth01(1.05f, 1.45f, w);
    return shade(0.86f + 0.06f * tiledNoise(u, v, 4) + 0.16f * crest);
}
// Roof tiles: rows of rounded tiles, each row's lower edge scalloped and shadowed.
Color tiles(float u, float v) {
    constexpr float kRows = 4, kCols = 6;
    const float row = std::floor(v * kRows);
    const float fu = std::fmod(u * kCols + (static_cast<int>(row) % 2 ? 0.5f : 0.0f), 1.0f), fv = v * kRows - row;
    // The depth of the shadow from the row's top edge, an arc across each tile: 0.22 in the middle
    // and 0 at the sides.
    const float scallop = 0.22f * std::sqrt(std::max(0.0f, 1.0f - (2 * fu - 1) * (2 * fu - 1)));
    // 1 - fv measures down from the top of the row, so the shaded part sits just under the row
    // above and fades out over 0.08.
    const float below = smooth01(scallop, scallop + 0.08f, 1.0f - fv);
    const float side = std::min(fu, 1 - fu);
    return shade((0.74f + 0.24f * below) * (0.9f + 0.1f * smooth01(0.0f, 0.2f, side)));
}
// Crop rows: furrows along v, for fields in stripes.
Color rows(float u, float) {
    const float f = std::fmod(u * 8, 1.0f);
    // Squaring the sine makes the furrow bottoms smooth; a plain half sine would leave a sharp
    // crease where f wraps.
    const float ridge = std::sin(f * kPi);
    return shade(0.74f + 0.26f * ridge * ridge);
}
// A facade: 4 x 4 windows with frames on the wall. `wall` is the wall's shade; with `lit`, most
// panes are bright and a few dark (a town at night, drawn unlit); by day the panes are pale.
Color windows(float u, float v, float wall, bool lit) {
    constexpr float kCols = 4, kRows = 4;
    const float fu = std::fmod(u * kCols, 1.0f), fv = std::fmod(v * kRows, 1.0f);
    // Four soft edges multiplied give a mask that is 1 inside the pane and 0 on the wall. Halfway
    // through the fades the pane spans 0.24 to 0.76 across and 0.27 to 0.82 up.
    const float pane = smooth01(0.22f, 0.26f, fu) * (1 - smooth01(0.74f, 0.78f, fu)) * smooth01(0.25f, 0.29f, fv) *
                       (1 - smooth01(0.80f, 0.84f, fv));
    // The hash takes the window's cell, so a whole pane is lit or dark together; about 70% are
    // lit.
    float glass = lit ? (hash2(static_cast<int>(u * kCols), static_cast<int>(v * kRows) + 17) > 0.3f ? 1.0f : 0.32f) : 0.7f;
    // Half of fv slants the band: at mid height it covers fu 0.30 to 0.50, and it moves left going
    // up.
    if (!lit && fu + fv * 0.5f > 0.55f && fu + fv * 0.5f < 0.75f) glass = 1.0f; // a glint across the pane
    return shade(wall + (glass - wall) * pane);
}
// Roof felt and gravel: a fine even grit.
Color gravel(float u, float v) {
    // At 64 cells a side, each grain covers 2 x 2 pixels of the 128-pixel texture.
    const int cu = static_cast<int>(u * 64), cv = static_cast<int>(v * 64);
    return shade(0.84f + 0.10f * hash2(cu, cv) + 0.06f * tiledNoise(u, v, 4));
}

// A crack on a transparent background: jagged dark lines running out from the centre, each
// a few segments that wander, with a short branch halfway.
Color crack(float u, float v) {
    constexpr int kArms = 7, kSegments = 4;
    float a = 0;
    for (int arm = 0; arm < kArms; ++arm) {
        // Arms are spaced a seventh of a turn apart, then moved by up to 0.4 radians. Sines of the
        // arm number stand in for random values, so the crack is the same each time.
        float angle = static_cast<float>(arm) * (2.0f * kPi / kArms) + 0.4f * std::sin(static_cast<float>(arm) * 12.9898f);
        float x = 0.5f, y = 0.5f;
        // The length of an arm's whole path, 0.30 to 0.44. From the centre that cannot reach the
        // border at 0.5, so the crack is not cut off.
        const float reach = 0.30f + 0.14f * (0.5f + 0.5f * std::sin(static_cast<float>(arm) * 78.233f));
        for (int s = 0; s < kSegments; ++s) {
            angle += 0.55f * std::sin(static_cast<float>(arm * 7 + s) * 4.1414f);
            const float step = reach / kSegments;
            const float nx = x + std::cos(angle) * step, ny = y + std::sin(angle) * step;
            // Each segment is thinner than the last: the half width falls from 0.012 to about
            // 0.0055 at the fourth.
            const float w = 0.012f * (1.0f - 0.18f * static_cast<float>(s));
            // Taking the larger coverage instead of adding keeps joints and crossings from turning
            // denser than the lines.
            a = std::max(a, line(u, v, x, y, nx, ny, w, 0.006f));
            if (s == 1) {
                const float b = angle + 0.9f;
                a = std::max(a, line(u, v, nx, ny, nx + std::cos(b) * step * 0.8f, ny + std::sin(b) * step * 0.8f, w * 0.7f, 0.006f));
            }
            x = nx;
            y = ny;
        }
    }
    // Only alpha varies. With one colour everywhere, averaging transparent and dark pixels in the
    // mipmaps leaves no pale fringe.
    return Color(0.18f, 0.16f, 0.17f, a);
}
// A splat on a transparent background: a round blot with droplets around it.
Color splat(float u, float v) {
    // The sine of five times the angle gives the blot five lobes, its radius swinging between 0.16
    // and 0.24.
    float a = disc(u, v, 0.5f, 0.5f, 0.2f + 0.04f * std::sin(std::atan2(v - 0.5f, u - 0.5f) * 5.0f), 0.01f);
    for (int k = 0; k < 9; ++k) {
        // 0.698 radians is a ninth of a turn, so nine droplets go once around before the sine
        // moves them off an even spacing.
        const float ang = static_cast<float>(k) * 0.698f + 0.3f * std::sin(static_cast<float>(k) * 3.7f);
        const float r = 0.28f + 0.12f * (0.5f + 0.5f * std::sin(static_cast<float>(k) * 9.1f));
        const float size = 0.025f + 0.02f * (0.5f + 0.5f * std::cos(static_cast<float>(k) * 5.3f));
        a = std::max(a, disc(u, v, 0.5f + std::cos(ang) * r, 0.5f + std::sin(ang) * r, size, 0.01f));
    }
    return Color(1, 1, 1, a);
}
// A face drawn on a transparent background, laid out for the front of a head: eyes and mouth.
Color face(float u, float v, int mood) {
    const Color ink = Color::fromHex(0x2b2233);
    const Color white = Color::white();
    Color c(0, 0, 0, 0);
    // Paints `col` with coverage `a` over what is there (straight alpha).
    auto paint = [&](const Color& col, float a) {
        // Also guards the division in mix: past this point na is at least a, so it is above zero.
        if (a <= 0) return;
        // The result's alpha; the colours are weighted by their own alpha and divided by it again.
        // White at 0.5 over opaque ink gives na = 1 and the average of the two.
        const float na = a + c.a * (1 - a);
        auto mix = [&](float s, float d) { return (s * a + d * c.a * (1 - a)) / na; };
        c = Color(mix(col.r, c.r), mix(col.g, c.g), mix(col.b, c.b), na);
    };
    for (int side = 0; side < 2; ++side) {
        const float ex = side == 0 ? 0.32f : 0.68f;
        if (mood == 4) { // dead: crosses
            paint(ink, line(u, v, ex - 0.08f, 0.54f, ex + 0.08f, 0.70f, 0.025f));
            paint(ink, line(u, v, ex - 0.08f, 0.70f, ex + 0.08f, 0.54f, 0.025f));
            continue;
        }
        if (mood == 1) { // happy: closed arcs
            // Distance to a circle of radius 0.08 rather than to its centre, which draws a ring.
            // The test on v then keeps the upper half as an arch.
            const float d = std::abs(std::sqrt((u - ex) * (u - ex) + (v - 0.58f) * (v - 0.58f)) - 0.08f);
            if (v > 0.58f) paint(ink, 1.0f - smooth01(0.018f, 0.032f, d));
            continue;
        }
        paint(white, ellipse(u, v, ex, 0.62f, 0.10f, 0.12f));
        // Both pupils move 0.02 towards the middle of the face. The highlight below is shifted the
        // same way in both eyes, as from one light.
        const float px = ex + (side == 0 ? 0.02f : -0.02f);
        paint(ink, disc(u, v, px, mood == 3 ? 0.58f : 0.61f, 0.05f));
        paint(white, disc(u, v, px + 0.02f, 0.64f, 0.015f));
        // The ends swap heights by side so the brows mirror: angry ones drop from 0.82 at the
        // outside to 0.74 near the middle, and the sad ones below rise inwards.
        if (mood == 2) // angry brows
            paint(ink, line(u, v, ex - 0.11f, side == 0 ? 0.82f : 0.74f, ex + 0.11f, side == 0 ? 0.74f : 0.82f, 0.025f));
        if (mood == 3) // sad brows
            paint(ink, line(u, v, ex - 0.10f, side == 0 ? 0.74f : 0.80f, ex + 0.10f, side == 0 ? 0.80f : 0.74f, 0.02f));
    }
    const float mx = u - 0.5f;
    if (mood == 0) { // small smile
        // The mouth is the bottom of a ring of radius 0.12 around v = 0.40, so its lowest point is
        // at 0.28. The frown uses the top of a ring in the same way.
        const float d = std::abs(std::sqrt(mx * mx + (v - 0.40f) * (v - 0.40f)) - 0.12f);
        if (v < 0.36f) paint(ink, 1.0f - smooth01(0.015f, 0.028f, d));
    } else if (mood == 1) { // open grin
        // The cut at 0.32 gives the ellipse a flat upper edge. The tongue is multiplied by this
        // coverage so that it stays inside the mouth.
        const float a = ellipse(u, v, 0.5f, 0.30f, 0.16f, 0.10f) * (v < 0.32f ? 1.0f : 0.0f);
        paint(Color::fromHex(0x8a2030), a);
        paint(Color::fromHex(0xff7a8a), ellipse(u, v, 0.5f, 0.23f, 0.08f, 0.04f) * a);
    } else if (mood == 2) { // gritted
        // The smaller white ellipse on top leaves a rim of ink around the teeth.
        paint(ink, ellipse(u, v, 0.5f, 0.30f, 0.14f, 0.05f));
        paint(white, ellipse(u, v, 0.5f, 0.30f, 0.11f, 0.025f));
    } else if (mood == 3) { // frown
        const float d = std::abs(std::sqrt(mx * mx + (v - 0.18f) * (v - 0.18f)) - 0.13f);
        if (v > 0.22f) paint(ink, 1.0f - smooth01(0.015f, 0.028f, d));
    } else { // dead: flat wavy mouth
        paint(ink, line(u, v, 0.38f, 0.30f, 0.62f, 0.30f, 0.02f));
    }
    return c;
}

// The table behind load() and proceduralNames(): each name has its side length in pixels and its
// painter. It is built on first use and not changed after. The transparent std::less<> lets find()
// take a string_view without making a string.
const std::map<std::string, std::pair<int, Painter>, std::less<>>& painters() {
    static const std::map<std::string, std::pair<int, Painter>, std::less<>> p = {
        {"white", {4, [](float, float) { return Color::white(); }}},
        {"checker", {64, [](float u, float v) {
             const bool odd = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2;
             return odd ? Color(0.82f, 0.84f, 0.88f) : Color::white();
         }}},
        {"grid", {128, [](float u, float v) {
             // The distance to the nearest whole number, so a line straddles the texture's edge,
             // half on each side, and joins up when repeated.
             const float gu = std::abs(u * 4 - std::round(u * 4)), gv = std::abs(v * 4 - std::round(v * 4));
             const float l = 1.0f - smooth01(0.02f, 0.05f, std::min(gu, gv));
             return lerp(Color::white(), Color(0.78f, 0.8f, 0.86f), l);
         }}},
        {"stripes", {64, [](float u, float) {
             const float s = std::fmod(u * 4, 1.0f);
             return s < 0.5f ? Color::white() : Color(0.80f, 0.82f, 0.86f);
         }}},
        {"arrows", {128, [](float u, float v) {
             // Chevrons pointing along +u, for scrolling lines.
             const float x = std::fmod(u * 4 + std::abs(v - 0.5f) * 1.2f, 1.0f);
             // The term in v pulls the band back by up to 0.15 in u at the top and bottom, so its
             // middle leads as the tip.
             const float a = smooth01(0.45f, 0.5f, x) * (1.0f - smooth01(0.75f, 0.8f, x));
             return lerp(Color::white(), Color(0.55f, 0.58f, 0.65f), a);
         }}},
        {"dots", {64, [](float u, float v) {
             const float fu = std::fmod(u * 4, 1.0f), fv = std::fmod(v * 4, 1.0f);
             return lerp(Color::white(), Color(0.8f, 0.82f, 0.88f), disc(fu, fv, 0.5f, 0.5f, 0.22f, 0.04f));
         }}},
        {"bricks", {128, [](float u, float v) {
             const float rows = 4, cols = 2;
             const float row = std::floor(v * rows);
             const float fu = std::fmod(u * cols + (static_cast<int>(row) % 2 ? 0.5f : 0.0f), 1.0f);
             const float fv = std::fmod(v * rows, 1.0f);
             // A brick is twice as wide as it is tall, so doubling the sideways distance puts both
             // in the same unit and the mortar is equally thick all round.
             const float mortar = std::min(std::min(fu, 1 - fu) * 2.0f, std::min(fv, 1 - fv));
             return lerp(Color(0.86f, 0.86f, 0.88f), Color::white(), smooth01(0.03f, 0.06f, mortar));
         }}},
        {"wood", {128, [](float u, float v) {
             const float g = 0.5f + 0.5f * std::sin((u * 14 + std::sin(v * 9) * 0.6f) * kPi);
             return lerp(Color(0.86f, 0.80f, 0.74f), Color::white(), g);
         }}},
        {"grass", {128, grass}},
        {"sand", {128, sand}},
        {"snow", {128, snow}},
        {"planks", {128, planks}},
        {"cobbles", {128, cobbles}},
        {"water", {128, water}},
        {"tiles", {128, tiles}},
        {"rows", {64, rows}},
        {"gravel", {128, gravel}},
        {"windows", {128, [](float u, float v) { return windows(u, v, 0.97f, false); }}},
        {"lit_windows", {128, [](float u, float v) { return windows(u, v, 0.16f, true); }}},
        {"gradient", {64, [](float, float v) { return lerp(Color(0.75f, 0.75f, 0.8f), Color::white(), v); }}},
        {"crack", {128, crack}},
        {"splat", {128, splat}},
        {"face_normal", {128, [](float u, float v) { return face(u, v, 0); }}},
        {"face_happy", {128, [](float u, float v) { return face(u, v, 1); }}},
        {"face_angry", {128, [](float u, float v) { return face(u, v, 2); }}},
        {"face_sad", {128, [](float u, float v) { return face(u, v, 3); }}},
        {"face_dead", {128, [](float u, float v) { return face(u, v, 4); }}},
    };
    return p;
}

// Samples pixel centres: at size 4, u is 0.125, 0.375, 0.625 and 0.875. u and v therefore stay
// strictly between 0 and 1, and cell numbers such as u * 8 cast to int stay in range.
std::shared_ptr<Texture> paint(const std::string& name, int size, const Painter& p) {
    auto t = std::make_shared<Texture>(name, size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            t->setPixel(x, y, p((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                (static_cast<float>(y) + 0.5f) / static_cast<float>(size)));
    // These pictures stand alone and do not tile. Another painter of that kind has to be named
    // here, unless its name starts with face_.
    if (name.rfind("face_", 0) == 0 || name == "crack" || name == "splat") t->repeat = false;
    return t;
}

// Returns null both when no file is found and when it cannot be decoded; load() reports either.
std::shared_ptr<Texture> loadPng(std::string_view name) {
    const auto path = Assets::resolve("textures/" + std::string(name) + ".png");
    if (!path) return nullptr;
    int w = 0, h = 0, n = 0;
    // The file's rows run top to bottom and a texture's bottom to top: flipped here rather than
    // through stb's flip switch, which stays set for every later stbi_load in the process
    // (a screenshot read back in the tests came out upside down).
    unsigned char* data = stbi_load(path->string().c_str(), &w, &h, &n, 4);
    if (!data) return nullptr;
    auto t = std::make_shared<Texture>(std::string(name), w, h);
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy(data + static_cast<std::size_t>(h - 1 - y) * row, data + static_cast<std::size_t>(h - y) * row,
                  t->pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    stbi_image_free(data);
    return t;
}

} // namespace

// Every caller gets the same object for a name, so changing its pixels changes it for all users,
// and the cache keeps it alive until the program ends. A painter wins over a PNG of the same name.
// Failures are not cached, so a later call looks again and logs again.
std::shared_ptr<Texture> Texture::load(std::string_view name) {
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Texture> t;
    if (auto it = painters().find(name); it != painters().end()) t = paint(std::string(name), it->second.first, it->second.second);
    else t = loadPng(name);
    if (!t) {
        log::error("no texture named \"{}\"", name);
        return nullptr;
    }
    cache.emplace(std::string(name), t);
    return t;
}

std::shared_ptr<Texture> Texture::white() { return load("white"); }

std::vector<std::string> Texture::proceduralNames() {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (const auto& [n, p] : painters()) out.push_back(n);
    return out;
}

// Clears the target first, so null and an empty name both succeed with no texture. A value that is
// not a string, or a name that load() cannot find, fails and leaves it empty.
bool FieldCodec<TextureRef>::read(TextureRef& out, const Json& j, LoadContext& ctx) {
    out.reset();
    if (j.is_null()) return true;
    if (!j.is_string()) return ctx.fail("expected a texture name, got " + json::describe(j));
    const std::string name = j.get<std::string>();
    if (name.empty()) return true;
    out = Texture::load(name);
    if (!out) return ctx.fail("no texture named \"" + name + "\"");
    return true;
}

} // namespace rr
