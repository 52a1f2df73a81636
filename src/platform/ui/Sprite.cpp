/*
 * Paints the UI's sprites from formulas and packs them into one premultiplied atlas texture, so no
 * image files are read here. Each entry in defs() pairs a size with a painter, which builds the
 * colour of a single pixel from signed distances that cover() turns into opacity and Px blends.
 * The Atlas constructor only lays out rectangles and UVs, so lookups by name work before a pixel
 * exists. The pixels come later from paint(), run either by the background task or by the first
 * call to SpriteSet::atlas(). All of this hangs off one static Atlas, which lives until exit.
 */
#include "platform/ui/Sprite.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>
#include <functional>
#include <map>

namespace rr {

namespace {

// --- A tiny 2D signed-distance toolkit, in pixels (negative inside) --------------------------

float sdCircle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }
// `half` already includes the rounding: the box is shrunk by r and the distance then reduced by r,
// so a half width of 95 still ends 95 pixels from the centre. The min/max term gives the negative
// depth inside, where the length term is zero. Keep r no larger than the smaller half extent.
float sdRoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    const Vec2 q = glm::abs(p - c) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
// A line with round ends: w is half its thickness. h is the nearest point along a to b, held to
// 0..1 so the ends are caps. The two points must differ, or the division is 0/0.
float sdSegment(Vec2 p, Vec2 a, Vec2 b, float w) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = math::clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - w;
}
// Any simple polygon (convex or not): distance to the edges, signed by the even-odd rule.
float sdPolygon(Vec2 p, const Vec2* v, std::size_t n) {
    // Squared distances are compared throughout and a single root is taken at the end. The list
    // needs at least one point, since v[0] is read first, and neighbouring points must differ
    // because the edge length is a divisor.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * math::clamp01(glm::dot(w, e) / glm::dot(e, e));
        d = std::min(d, glm::dot(b, b));
        // These test whether the edge crosses the horizontal line through p on one chosen side of
        // it. One end uses >= and the other <, so a corner shared by two edges at exactly p.y is
        // not counted twice. An odd number of flips leaves s negative, meaning inside, whichever
        // way round the points are listed.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// The painters run once per pixel: their polygons are lists on the stack, never on the heap.
float sdPolygon(Vec2 p, std::initializer_list<Vec2> v) { return sdPolygon(p, v.begin(), v.size()); }
// Takes a named array and deduces its length. Painters that need the same outline twice, for a rim
// and a face, use this form.
template <std::size_t N>
float sdPolygon(Vec2 p, const Vec2 (&v)[N]) {
    return sdPolygon(p, v, N);
}
// Room for the corners of an eight-pointed star, 16 in all, held inline so that building one for a
// pixel allocates nothing. Only the first `count` entries are meaningful.
struct StarPoints {
    static constexpr int kMostPoints = 8;
    std::array<Vec2, 2 * kMostPoints> v;
    int count = 0;
};
float sdPolygon(Vec2 p, const StarPoints& star) { return sdPolygon(p, star.v.data(), static_cast<std::size_t>(star.count)); }
// Corners alternate between the outer and inner radius, starting with an outer one pointing
// straight up. Five points give ten corners, 36 degrees apart.
StarPoints starPoints(Vec2 c, float outer, float inner, int points, float rotation = 0) {
    StarPoints out;
    out.count = 2 * std::min(points, StarPoints::kMostPoints);
    for (int i = 0; i < out.count; ++i) {
        const float a = rotation + kPi * 0.5f + static_cast<float>(i) * kPi / static_cast<float>(points);
        const float r = i % 2 ? inner : outer;
        out.v[static_cast<std::size_t>(i)] = c + Vec2(std::cos(a), std::sin(a)) * r;
    }
    return out;
}
float cover(float d) { return math::clamp01(0.5f - d); }

// A straight-alpha layer stack for one pixel.
struct Px {
    Color c{0, 0, 0, 0};
    // Source-over blending for colours not yet multiplied by alpha, hence the division by the new
    // alpha. Red at 0.5 over black at 0.5 gives alpha 0.75 and a red of 0.5 / 0.75, about 0.67.
    // The early return also prevents 0/0 when both layers are empty.
    void over(const Color& col, float a) {
        a *= col.a;
        if (a <= 0) return;
        const float na = a + c.a * (1 - a);
        auto mix = [&](float s, float d) { return (s * a + d * c.a * (1 - a)) / na; };
        c = Color(mix(col.r, c.r), mix(col.g, c.g), mix(col.b, c.b), na);
    }
    // Lowers the alpha of what is painted so far and leaves its colour, making a real hole.
    // Anything painted afterwards can fill it again, so cuts come last.
    void cut(float a) { c.a *= 1 - math::clamp01(a); }
};

const Color kWhite = Color::white();
const Color kInk = Color::fromHex(0x2b2233);
const Color kGold = Color::fromHex(0xffc93c);
const Color kGoldDark = Color::fromHex(0xd98e14);
const Color kGoldLight = Color::fromHex(0xffe58a);
const Color kRed = Color::fromHex(0xff4d5e);
const Color kGreen = Color::fromHex(0x45d16b);
const Color kGrey = Color::fromHex(0xb9c0cc);

using Painter = std::function<void(Px&, Vec2 p, float s)>; // s: sprite size in pixels

// One sprite's recipe. The name is the lookup key and must be unique: the map keeps the first of
// two equal names, though both would still take atlas space. w and h are both the painter's canvas
// and the atlas rectangle. The border is passed on to the Sprite unchanged.
struct Def {
    const char* name;
    int w, h;
    Vec4 border;
    Painter paint;
};

void speaker(Px& o, Vec2 p, float s) {
    o.over(kWhite, cover(sdRoundBox(p, {s * 0.26f, s * 0.5f}, {s * 0.09f, s * 0.12f}, s * 0.03f)));
    o.over(kWhite, cover(sdPolygon(p, {{s * 0.28f, s * 0.38f}, {s * 0.50f, s * 0.18f}, {s * 0.50f, s * 0.82f}, {s * 0.28f, s * 0.62f}})));
}

void soundOnIcon(Px& o, Vec2 p, float s) {
    speaker(o, p, s);
    for (int i = 0; i < 2; ++i) {
        // Two sound waves with radii 0.16s and 0.29s. The max below keeps just the part of each
        // ring to the right of x = 0.58s, so the waves don't run across the speaker.
        const float r = s * (0.16f + 0.13f * static_cast<float>(i));
        const float arc = std::abs(sdCircle(p, {s * 0.52f, s * 0.5f}, r)) - s * 0.035f;
        o.over(kWhite, cover(std::max(arc, -(p.x - s * 0.58f))));
    }
}
void soundOffIcon(Px& o, Vec2 p, float s) {
    speaker(o, p, s);
    const float d = std::min(sdSegment(p, {s * 0.62f, s * 0.38f}, {s * 0.86f, s * 0.62f}, s * 0.04f),
                             sdSegment(p, {s * 0.62f, s * 0.62f}, {s * 0.86f, s * 0.38f}, s * 0.04f));
    o.over(kWhite, cover(d));
}
void phone(Px& o, Vec2 p, float s) {
    // Only the outline is drawn, a band 0.07s thick, so the inside of the phone stays transparent.
    o.over(kWhite, cover(std::abs(sdRoundBox(p, Vec2(s * 0.5f), {s * 0.17f, s * 0.3f}, s * 0.06f)) - s * 0.035f));
}
void vibrateOnIcon(Px& o, Vec2 p, float s) {
    phone(o, p, s);
    for (int side = -1; side <= 1; side += 2) {
        // Each side gets a long bar at 0.31s from the middle and a shorter one at 0.41s, mirrored
        // by the sign of `side`.
        const float x = s * 0.5f + static_cast<float>(side) * s * 0.31f;
        o.over(kWhite, cover(sdSegment(p, {x, s * 0.36f}, {x, s * 0.64f}, s * 0.03f)));
        const float x2 = s * 0.5f + static_cast<float>(side) * s * 0.41f;
        o.over(kWhite, cover(sdSegment(p, {x2, s * 0.42f}, {x2, s * 0.58f}, s * 0.03f)));
    }
}
void vibrateOffIcon(Px& o, Vec2 p, float s) {
    phone(o, p, s);
    o.over(kWhite, cover(sdSegment(p, {s * 0.22f, s * 0.2f}, {s * 0.78f, s * 0.8f}, s * 0.04f)));
}

// A chunky round switch: a darker lip, the face in `face`, the icon shrunk into the middle.
void toggle(Px& o, Vec2 p, float s, const Color& face, void (*icon)(Px&, Vec2, float)) {
    const Vec2 c(s * 0.5f);
    // The lip sits 3 pixels low and the face 3 pixels high with a smaller radius. At 128 pixels
    // the face starts at y = 9, leaving the lip visible beneath it.
    o.over(Color(face.r * 0.72f, face.g * 0.72f, face.b * 0.78f, 1), cover(sdCircle(p, c - Vec2(0, 3), s * 0.5f - 2)));
    o.over(face, cover(sdCircle(p, c + Vec2(0, 3), s * 0.5f - 6)));
    o.over(Color(1, 1, 1, 0.22f), cover(sdCircle(p, c + Vec2(-s * 0.14f, s * 0.16f), s * 0.14f)));
    // Dividing the offset from the centre by 0.62 makes the icon painter see a larger canvas, so
    // its drawing comes out at 62 percent size around the same centre. The icon still gets the
    // full s, as its proportions are fractions of it.
    icon(o, (p - c) / 0.62f + c, s);
}

// The lose panel's ragdoll, knocked out: shirt colour and hat change with the band of levels.
void prance(Px& o, Vec2 p, float s, int band) {
    static const Color shirts[] = {Color::fromHex(0xff5a5f), Color::fromHex(0x4d9dff), Color::fromHex(0x58c96b),
                                   Color::fromHex(0xb36bff), Color::fromHex(0xff9f1c), Color::fromHex(0x2d3150)};
    // The table covers bands 0 to 5, the values the sprite list passes. The colour index wraps but
    // the hat switch below does not, so a new band needs its own case there to get a hat. Band 0
    // goes bareheaded.
    const Color shirt = shirts[band % 6];
    const Color skin = Color::fromHex(0xffd2a8);
    const Color ink = kInk;
    // Tilted over: everything is drawn in a frame turned by 12 degrees.
    const float a = 0.21f;
    const Vec2 c(s * 0.5f);
    // The sample point is turned counterclockwise, which makes the figure appear turned clockwise.
    // Parts that should tilt with the body measure from q; the stars at the end use p and stay
    // level.
    const Vec2 q = c + Vec2(std::cos(a) * (p.x - c.x) - std::sin(a) * (p.y - c.y),
                            std::sin(a) * (p.x - c.x) + std::cos(a) * (p.y - c.y));
    const float body = sdRoundBox(q, {s * 0.5f, s * 0.3f}, {s * 0.2f, s * 0.17f}, s * 0.09f);
    const float arms = std::min(sdSegment(q, {s * 0.3f, s * 0.38f}, {s * 0.14f, s * 0.22f}, s * 0.05f),
                                sdSegment(q, {s * 0.7f, s * 0.38f}, {s * 0.86f, s * 0.5f}, s * 0.05f));
    const float head = sdCircle(q, {s * 0.5f, s * 0.62f}, s * 0.2f);
    // The union of all the parts, grown by 6 pixels, goes down first in ink. The fills then cover
    // its middle and leave one rim around the whole silhouette, with no ink line between head and
    // body.
    o.over(ink, cover(std::min({body, arms, head}) - 6));
    o.over(shirt, cover(std::min(body, arms)));
    o.over(skin, cover(head));
    for (float ex : {0.42f, 0.58f}) {
        const Vec2 e(s * ex, s * 0.64f);
        const float k = s * 0.035f;
        // Crossed-out eyes: two strokes through the same centre, each reaching k to either side.
        o.over(ink, cover(std::min(sdSegment(q, e - Vec2(k), e + Vec2(k), s * 0.012f),
                                   sdSegment(q, e + Vec2(-k, k), e + Vec2(k, -k), s * 0.012f))));
    }
    o.over(ink, cover(std::abs(sdCircle(q, {s * 0.5f, s * 0.5f}, s * 0.05f)) - s * 0.01f));
    switch (band) {
    case 1: // a cap
        // The max cuts the circle off below y = 0.76s, leaving the dome. The helmet in case 3 is
        // made the same way with a larger circle.
        o.over(Color::fromHex(0x4d9dff), cover(std::max(sdCircle(q, {s * 0.5f, s * 0.74f}, s * 0.17f), -(q.y - s * 0.76f))));
        o.over(Color::fromHex(0x2d6fd6), cover(sdRoundBox(q, {s * 0.64f, s * 0.77f}, {s * 0.12f, s * 0.02f}, s * 0.02f)));
        break;
    case 2: // a bandana
        o.over(Color::fromHex(0xff5a5f), cover(sdRoundBox(q, {s * 0.5f, s * 0.74f}, {s * 0.2f, s * 0.04f}, s * 0.03f)));
        break;
    case 3: // a helmet
        o.over(Color::fromHex(0x8a93a8), cover(std::max(sdCircle(q, {s * 0.5f, s * 0.66f}, s * 0.22f), -(q.y - s * 0.7f))));
        break;
    case 4: // horns
        o.over(kWhite, cover(sdPolygon(q, {{s * 0.34f, s * 0.76f}, {s * 0.26f, s * 0.92f}, {s * 0.4f, s * 0.8f}})));
        o.over(kWhite, cover(sdPolygon(q, {{s * 0.66f, s * 0.76f}, {s * 0.74f, s * 0.92f}, {s * 0.6f, s * 0.8f}})));
        break;
    case 5: // the crown
        o.over(kGold, cover(sdPolygon(q, {{s * 0.36f, s * 0.78f}, {s * 0.64f, s * 0.78f}, {s * 0.68f, s * 0.94f},
                                          {s * 0.58f, s * 0.86f}, {s * 0.5f, s * 0.96f}, {s * 0.42f, s * 0.86f},
                                          {s * 0.32f, s * 0.94f}})));
        break;
    default: break;
    }
    // Little stars circling the knocked-out head.
    for (int i = 0; i < 3; ++i) {
        // 2.1 radians is about a third of a turn, so the three stars are spread evenly. The path
        // is 0.26s wide but 0.05s high, which reads as a ring seen nearly edge-on.
        const float t = static_cast<float>(i) * 2.1f;
        const Vec2 st(s * 0.5f + std::cos(t) * s * 0.26f, s * 0.86f + std::sin(t) * s * 0.05f);
        // The star lies inside its outer circle: half a pixel beyond that it covers nothing.
        if (glm::length(p - st) >= s * 0.05f + 0.5f) continue;
        o.over(kGold, cover(sdPolygon(p, starPoints(st, s * 0.05f, s * 0.022f, 5))));
    }
}

// Gun icons: side views on a 256 x 128 canvas, barrel to the right, outlined in ink.
using Shape = std::function<float(Vec2)>;
// Inks the shape grown by 5 pixels, then fills it. Each call covers what came before, so the order
// of calls decides which part of the gun is in front, and overlapping parts keep an ink line
// between them.
void outlined(Px& o, Vec2 p, const Shape& d, const Color& c) {
    o.over(kInk, cover(d(p) - 5));
    o.over(c, cover(d(p)));
}
void gunCrossbow(Px& o, Vec2 p) {
    outlined(o, p, [](Vec2 q) { return sdRoundBox(q, {86, 62}, {58, 16}, 10); }, Color::fromHex(0x5b6cff));
    outlined(o, p, [](Vec2 q) { return sdRoundBox(q, {40, 48}, {26, 20}, 10); }, Color::fromHex(0x2d3150));
    // The bow is a ring whose band is 14 pixels wide, opened on the left. Left of x = 184 the
    // extra term adds the distance past that line: mid-band the value is -7 + (184 - x), so at 180
    // it is still -3 and filled, while by 176.5 it reaches 0.5 and nothing is left.
    outlined(o, p, [](Vec2 q) { return std::abs(sdCircle(q, {214, 64}, 46)) - 7 + std::max(0.0f, 184 - q.x); },
             Color::fromHex(0xe9a860));
    o.over(Color::fromHex(0xffcc33), cover(sdSegment(p, {196, 20}, {196, 108}, 2.5f)));
    outlined(o, p, [](Vec2 q) { return sdSegment(q, {110, 70}, {238, 70}, 5); }, kGold);
}
void gunBlaster(Px& o, Vec2 p) {
    outlined(o, p, [](Vec2 q) { return sdRoundBox(q, {110, 70}, {74, 26}, 16); }, Color::fromHex(0xff8a2b));
    outlined(o, p, [](Vec2 q) { return sdRoundBox(q, {64, 34}, {18, 30}, 10); }, Color::fromHex(0x2fb7ff));
    outlined(o, p, [](Vec2 q) { return sdCircle(q, {118, 70}, 30); }, Color::fromHex(0x2fb7ff));
    outlined(o, p, [](Vec2 q) { return sdRoundBox(q, {214, 76}, {30, 12}, 6); }, Color::fromHex(0x2fb7ff));
    outlined(o, p, [](Vec2 q) { return sdRoundBox(q, {244, 76}, {6, 18}, 4); }, Color::fromHex(0xffd43b));
    o.over(Color(1, 1, 1, 0.45f), cover(sdSegment(p, {60, 86}, {150, 86}, 4)));
}
void gunHarpoon(Px& o, Vec2 p) {
    outlined(o, p, [](Vec2 q) { return sdRoundBox(q, {120, 70}, {80, 12}, 10); }, Color::fromHex(0x20c5a0));
    outlined(o, p, [](Vec2 q) { return sdRoundBox(q, {38, 58}, {22, 22}, 8); }, Color::fromHex(0x2d3150));
    // The fourth corner at x = 214 lies ahead of the back corners at 200 and notches the tail of
    // the tip. The outline is concave, which sdPolygon handles.
    outlined(o, p, [](Vec2 q) { return sdPolygon(q, {{200, 56}, {250, 70}, {200, 84}, {214, 70}}); }, Color::fromHex(0xc9d1e0));
    outlined(o, p, [](Vec2 q) { return sdCircle(q, {110, 46}, 16); }, Color::fromHex(0xffcc33));
}
void gunCannon(Px& o, Vec2 p) {
    outlined(o, p, [](Vec2 q) { return sdRoundBox(q, {70, 44}, {50, 26}, 12); }, Color::fromHex(0x2d3150));
    outlined(o, p, [](Vec2 q) { return sdRoundBox(q, {160, 70}, {80, 30}, 22); }, Color::fromHex(0xff4d5e));
    outlined(o, p, [](Vec2 q) { return sdRoundBox(q, {128, 70}, {7, 34}, 4); }, kGold);
    outlined(o, p, [](Vec2 q) { return sdRoundBox(q, {226, 70}, {7, 34}, 4); }, kGold);
    outlined(o, p, [](Vec2 q) { return sdCircle(q, {70, 86}, 18); }, Color::fromHex(0xffcc33));
}

// The list is built once and must not change afterwards, because the Atlas keeps pointers to its
// elements. A new sprite needs only an entry here; packing and naming follow from it. Painters run
// on several threads at once, so they must not write shared state.
const std::vector<Def>& defs() {
    static const std::vector<Def> d = {
        {"white", 8, 8, {0, 0, 0, 0}, [](Px& o, Vec2, float) { o.over(kWhite, 1); }},
        {"rounded", 96, 96, {36, 36, 36, 36}, [](Px& o, Vec2 p, float s) {
             // The shape stops one pixel short of the canvas edge so its soft edge isn't cut off.
             // The corners end 33 pixels in, inside the 36-pixel border.
             o.over(kWhite, cover(sdRoundBox(p, Vec2(s * 0.5f), Vec2(s * 0.5f - 1), 32)));
         }},
        {"panel", 160, 160, {56, 56, 56, 56}, [](Px& o, Vec2 p, float s) {
             // White face with a slightly darker rim at the bottom: a thick, soft card.
             o.over(Color(0.86f, 0.88f, 0.92f), cover(sdRoundBox(p, Vec2(s * 0.5f), Vec2(s * 0.5f - 1), 48)));
             // The face is moved up 4 and made 4 shorter at each end, so its top stays level with
             // the card at 159 while its bottom rises from 1 to 9. That leaves an 8-pixel rim at
             // the bottom only.
             o.over(kWhite, cover(sdRoundBox(p, {s * 0.5f, s * 0.5f + 4}, {s * 0.5f - 1, s * 0.5f - 5}, 46)));
         }},
        {"button", 160, 160, {52, 60, 52, 52}, [](Px& o, Vec2 p, float s) {
             // A chunky key: a darker lip under the face, tinted with the button colour.
             o.over(Color(0.62f, 0.64f, 0.70f), cover(sdRoundBox(p, Vec2(s * 0.5f), Vec2(s * 0.5f - 1), 44)));
             // Same construction as the panel with larger offsets: the face spans y = 15 to 159
             // over a base from 1 to 159, a 14-pixel lip.
             o.over(kWhite, cover(sdRoundBox(p, {s * 0.5f, s * 0.5f + 7}, {s * 0.5f - 1, s * 0.5f - 8}, 42)));
         }},
        {"pill", 192, 96, {48, 47, 48, 47}, [](Px& o, Vec2 p, float) {
             // The corner radius equals the half height, so both ends are full half circles. They
             // fit within the 48-pixel side borders.
             o.over(kWhite, cover(sdRoundBox(p, {96, 48}, {95, 47}, 47)));
         }},
        {"frame", 128, 128, {44, 44, 44, 44}, [](Px& o, Vec2 p, float s) {
             // The outline is inset by 6 and the band reaches 5 to either side, so the frame
             // covers 1 to 11 pixels from the edge.
             o.over(kWhite, cover(std::abs(sdRoundBox(p, Vec2(s * 0.5f), Vec2(s * 0.5f - 6), 34)) - 5));
         }},
        {"circle", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) { o.over(kWhite, cover(sdCircle(p, Vec2(s * 0.5f), s * 0.5f - 1))); }},
        {"ring", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             o.over(kWhite, cover(std::abs(sdCircle(p, Vec2(s * 0.5f), s * 0.5f - 8)) - 7));
         }},
        {"soft", 64, 64, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             const float r = glm::length(p - Vec2(s * 0.5f)) / (s * 0.5f);
             const float a = math::clamp01(1 - r);
             // Smoothstep falloff, flat at both the centre and the rim so no edge shows. Halfway
             // out the opacity is 0.5, and at three quarters about 0.16.
             o.over(kWhite, a * a * (3 - 2 * a));
         }},
        {"shadow", 128, 128, {48, 48, 48, 48}, [](Px& o, Vec2 p, float s) {
             const float d = sdRoundBox(p, Vec2(s * 0.5f), Vec2(s * 0.5f - 24), 24);
             // This works out to -d / 24 held to 0..1: nothing at the box line, which is 24 pixels
             // in from the canvas edge, and full strength 24 pixels further inside. Halfway, a is
             // 0.5 and the opacity 0.25 * 0.6 = 0.15.
             const float a = math::clamp01(1 - (d + 24) / 24);
             o.over(Color::black(), a * a * 0.6f);
         }},
        {"coin", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             const Vec2 c(s * 0.5f);
             o.over(kGoldDark, cover(sdCircle(p, c - Vec2(0, 3), s * 0.5f - 4)));
             o.over(kGold, cover(sdCircle(p, c + Vec2(0, 2), s * 0.5f - 7)));
             o.over(kGoldDark, cover(std::abs(sdCircle(p, c + Vec2(0, 2), s * 0.33f)) - 3));
             o.over(kGoldLight, cover(sdPolygon(p, starPoints(c + Vec2(0, 2), s * 0.22f, s * 0.10f, 5))));
             o.over(Color(1, 1, 1, 0.55f), cover(sdSegment(p, c + Vec2(-s * 0.26f, s * 0.18f), c + Vec2(-s * 0.14f, s * 0.32f), 4)));
         }},
        {"lock", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             const float shackle = std::abs(sdCircle(p, {s * 0.5f, s * 0.58f}, s * 0.2f)) - s * 0.06f;
             // The ring is cut off below y = 0.55s. The body reaches up to 0.58s and is painted
             // afterwards, so it hides the cut ends.
             o.over(kGrey, cover(std::max(shackle, -(p.y - s * 0.55f))));
             o.over(kGoldDark, cover(sdRoundBox(p, {s * 0.5f, s * 0.33f}, {s * 0.32f, s * 0.25f}, s * 0.08f)));
             o.over(kGold, cover(sdRoundBox(p, {s * 0.5f, s * 0.35f}, {s * 0.29f, s * 0.21f}, s * 0.07f)));
             o.over(kInk, cover(sdCircle(p, {s * 0.5f, s * 0.39f}, s * 0.06f)));
             o.over(kInk, cover(sdSegment(p, {s * 0.5f, s * 0.36f}, {s * 0.5f, s * 0.25f}, s * 0.025f)));
         }},
        {"star", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             // The centre sits slightly low because a five-pointed star reaches further up than
             // down: this one spans about 0.08s to 0.95s.
             const auto pts = starPoints({s * 0.5f, s * 0.47f}, s * 0.48f, s * 0.22f, 5);
             // Growing by 3 here and shrinking by 3 for the face leaves a 6-pixel dark rim. The
             // badge, bolt and crown use the same pair of offsets with other amounts.
             o.over(kGoldDark, cover(sdPolygon(p, pts) - 3));
             o.over(kGold, cover(sdPolygon(p, pts) + 3));
         }},
        {"heart", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             const float d = std::min({sdCircle(p, {s * 0.34f, s * 0.62f}, s * 0.2f), sdCircle(p, {s * 0.66f, s * 0.62f}, s * 0.2f),
                                       sdPolygon(p, {{s * 0.15f, s * 0.58f}, {s * 0.5f, s * 0.12f}, {s * 0.85f, s * 0.58f}, {s * 0.5f, s * 0.62f}})});
             o.over(kRed, cover(d));
         }},
        {"gift", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             o.over(kRed, cover(sdRoundBox(p, {s * 0.5f, s * 0.36f}, {s * 0.36f, s * 0.28f}, 8)));
             o.over(Color::fromHex(0xff7381), cover(sdRoundBox(p, {s * 0.5f, s * 0.62f}, {s * 0.42f, s * 0.09f}, 6)));
             o.over(kGold, cover(sdRoundBox(p, {s * 0.5f, s * 0.4f}, {s * 0.07f, s * 0.32f}, 2)));
             o.over(kGold, cover(std::abs(sdCircle(p, {s * 0.38f, s * 0.80f}, s * 0.1f)) - 5));
             o.over(kGold, cover(std::abs(sdCircle(p, {s * 0.62f, s * 0.80f}, s * 0.1f)) - 5));
         }},
        {"check", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             o.over(kGreen, cover(sdCircle(p, Vec2(s * 0.5f), s * 0.5f - 2)));
             const float d = std::min(sdSegment(p, {s * 0.28f, s * 0.52f}, {s * 0.44f, s * 0.34f}, 8),
                                      sdSegment(p, {s * 0.44f, s * 0.34f}, {s * 0.74f, s * 0.68f}, 8));
             o.over(kWhite, cover(d));
         }},
        {"cross", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             o.over(kRed, cover(sdCircle(p, Vec2(s * 0.5f), s * 0.5f - 2)));
             const float d = std::min(sdSegment(p, {s * 0.32f, s * 0.32f}, {s * 0.68f, s * 0.68f}, 8),
                                      sdSegment(p, {s * 0.32f, s * 0.68f}, {s * 0.68f, s * 0.32f}, 8));
             o.over(kWhite, cover(d));
         }},
        {"play", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             // Growing the triangle by 6 pixels also rounds its corners, since points at equal
             // distance from a corner form an arc.
             o.over(kWhite, cover(sdPolygon(p, {{s * 0.28f, s * 0.18f}, {s * 0.84f, s * 0.5f}, {s * 0.28f, s * 0.82f}}) - 6));
         }},
        {"pause", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             o.over(kWhite, cover(std::min(sdRoundBox(p, {s * 0.34f, s * 0.5f}, {s * 0.1f, s * 0.32f}, 6),
                                           sdRoundBox(p, {s * 0.66f, s * 0.5f}, {s * 0.1f, s * 0.32f}, 6))));
         }},
        {"gear", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             const Vec2 c(s * 0.5f);
             const Vec2 q = p - c;
             const float a = std::atan2(q.y, q.x);
             // Eight teeth per turn. Scaling the cosine by 3 before clamping flattens the tops and
             // the gaps and steepens the sides. The radius runs between 0.30s and 0.42s.
             const float teeth = std::clamp(std::cos(a * 8.0f) * 3.0f, -1.0f, 1.0f) * s * 0.06f;
             const float d = glm::length(q) - (s * 0.36f + teeth);
             // The max with the negated inner circle drills the hole, 0.14s in radius.
             o.over(kWhite, cover(std::max(d, -(glm::length(q) - s * 0.14f))));
         }},
        {"sound_on", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) { soundOnIcon(o, p, s); }},
        {"sound_off", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) { soundOffIcon(o, p, s); }},
        {"vibrate_on", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) { vibrateOnIcon(o, p, s); }},
        {"vibrate_off", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) { vibrateOffIcon(o, p, s); }},
        {"hand", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             // A pointing hand: palm, index finger up, thumb; dark outline so it reads on any art.
             const float d = std::min({sdRoundBox(p, {s * 0.52f, s * 0.3f}, {s * 0.2f, s * 0.18f}, s * 0.1f),
                                       sdSegment(p, {s * 0.42f, s * 0.4f}, {s * 0.42f, s * 0.86f}, s * 0.075f),
                                       sdSegment(p, {s * 0.34f, s * 0.28f}, {s * 0.22f, s * 0.42f}, s * 0.065f)});
             o.over(kInk, cover(d - 5));
             o.over(kWhite, cover(d));
         }},
        {"arrow", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             const float d = std::min(sdRoundBox(p, {s * 0.38f, s * 0.5f}, {s * 0.24f, s * 0.09f}, 4),
                                      sdPolygon(p, {{s * 0.55f, s * 0.22f}, {s * 0.88f, s * 0.5f}, {s * 0.55f, s * 0.78f}}) - 3);
             o.over(kWhite, cover(d));
         }},
        {"back", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             const float d = std::min(sdSegment(p, {s * 0.62f, s * 0.22f}, {s * 0.36f, s * 0.5f}, 11),
                                      sdSegment(p, {s * 0.36f, s * 0.5f}, {s * 0.62f, s * 0.78f}, 11));
             o.over(kWhite, cover(d));
         }},
        {"plus", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             o.over(kWhite, cover(std::min(sdRoundBox(p, Vec2(s * 0.5f), {s * 0.34f, s * 0.1f}, 6),
                                           sdRoundBox(p, Vec2(s * 0.5f), {s * 0.1f, s * 0.34f}, 6))));
         }},
        {"badge", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             const Vec2 shield[] = {{s * 0.14f, s * 0.86f}, {s * 0.86f, s * 0.86f}, {s * 0.86f, s * 0.44f},
                                               {s * 0.5f, s * 0.06f}, {s * 0.14f, s * 0.44f}};
             o.over(kGoldDark, cover(sdPolygon(p, shield) - 5));
             o.over(Color::fromHex(0x5b7cff), cover(sdPolygon(p, shield) + 5));
             o.over(kGold, cover(sdPolygon(p, starPoints({s * 0.5f, s * 0.54f}, s * 0.22f, s * 0.1f, 5))));
         }},
        {"bolt", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             const Vec2 b[] = {{s * 0.58f, s * 0.95f}, {s * 0.22f, s * 0.45f}, {s * 0.47f, s * 0.45f},
                                          {s * 0.38f, s * 0.05f}, {s * 0.80f, s * 0.58f}, {s * 0.54f, s * 0.58f}};
             o.over(kGoldDark, cover(sdPolygon(p, b) - 4));
             o.over(kGold, cover(sdPolygon(p, b) + 2));
         }},
        {"bag", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             // Only the upper half of the ring is kept as the handle. The bag's top edge at 0.64s
             // is just above the cut at 0.62s and covers it.
             o.over(kWhite, cover(std::max(std::abs(sdCircle(p, {s * 0.5f, s * 0.62f}, s * 0.16f)) - s * 0.04f, -(p.y - s * 0.62f))));
             o.over(kWhite, cover(sdRoundBox(p, {s * 0.5f, s * 0.38f}, {s * 0.33f, s * 0.26f}, s * 0.08f)));
         }},
        {"crown", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             const Vec2 c[] = {{s * 0.12f, s * 0.22f}, {s * 0.88f, s * 0.22f}, {s * 0.92f, s * 0.72f}, {s * 0.7f, s * 0.48f},
                                          {s * 0.5f, s * 0.82f}, {s * 0.3f, s * 0.48f}, {s * 0.08f, s * 0.72f}};
             o.over(kGoldDark, cover(sdPolygon(p, c) - 4));
             o.over(kGold, cover(sdPolygon(p, c) + 2));
         }},
        {"toggle_sound_on", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) { toggle(o, p, s, Color::fromHex(0x4d9dff), soundOnIcon); }},
        {"toggle_sound_off", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) { toggle(o, p, s, Color::fromHex(0x9aa3b5), soundOffIcon); }},
        {"toggle_vibrate_on", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) { toggle(o, p, s, Color::fromHex(0x45d16b), vibrateOnIcon); }},
        {"toggle_vibrate_off", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) { toggle(o, p, s, Color::fromHex(0x9aa3b5), vibrateOffIcon); }},
        {"rays", 256, 256, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             // A sunburst behind a reward: twelve soft wedges fading out from the middle.
             const Vec2 q = p - Vec2(s * 0.5f);
             const float r = glm::length(q) / (s * 0.5f);
             // The cosine is positive twelve times around, once per ray. Below, the factor 3 with
             // the clamp gives each ray a solid middle with soft sides, and the negative stretches
             // become clear gaps. The squared falloff reaches zero at half the canvas width,
             // before the corners.
             const float wedge = std::cos(std::atan2(q.y, q.x) * 12.0f);
             const float fall = math::clamp01(1 - r);
             o.over(kWhite, math::clamp01(wedge * 3.0f) * fall * fall);
         }},
        {"ribbon", 320, 120, {84, 0, 84, 0}, [](Px& o, Vec2 p, float) {
             // A banner with folded tails; tinted by the image colour.
             const float tails = std::min(sdPolygon(p, {{4, 20}, {70, 20}, {70, 84}, {4, 84}, {30, 52}}),
                                          sdPolygon(p, {{316, 20}, {250, 20}, {250, 84}, {316, 84}, {290, 52}}));
             // The tails are painted first and run 22 pixels under the middle panel, which starts
             // at x = 48 while the left tail ends at 70. They therefore look folded behind it.
             o.over(Color(0.7f, 0.7f, 0.74f), cover(tails));
             o.over(kWhite, cover(sdRoundBox(p, {160, 62}, {112, 46}, 12)));
         }},
        {"prance_0", 256, 256, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) { prance(o, p, s, 0); }},
        {"prance_1", 256, 256, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) { prance(o, p, s, 1); }},
        {"prance_2", 256, 256, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) { prance(o, p, s, 2); }},
        {"prance_3", 256, 256, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) { prance(o, p, s, 3); }},
        {"prance_4", 256, 256, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) { prance(o, p, s, 4); }},
        {"prance_5", 256, 256, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) { prance(o, p, s, 5); }},
        {"gun_crossbow", 256, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float) { gunCrossbow(o, p); }},
        {"gun_blaster", 256, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float) { gunBlaster(o, p); }},
        {"gun_harpoon", 256, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float) { gunHarpoon(o, p); }},
        {"gun_cannon", 256, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float) { gunCannon(o, p); }},
        {"hook", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             // A grappling hook: shank, ring and two barbed flukes.
             const float shank = sdSegment(p, {s * 0.5f, s * 0.3f}, {s * 0.5f, s * 0.82f}, s * 0.05f);
             const float ring = std::abs(sdCircle(p, {s * 0.5f, s * 0.88f}, s * 0.07f)) - s * 0.03f;
             // The second term keeps the part of the ring below y = 0.36s, giving the upturned
             // curve whose ends meet the barbs.
             const float arc = std::max(std::abs(sdCircle(p, {s * 0.5f, s * 0.36f}, s * 0.24f)) - s * 0.05f, p.y - s * 0.36f);
             const float barbs = std::min(sdPolygon(p, {{s * 0.2f, s * 0.36f}, {s * 0.3f, s * 0.52f}, {s * 0.32f, s * 0.36f}}),
                                          sdPolygon(p, {{s * 0.8f, s * 0.36f}, {s * 0.7f, s * 0.52f}, {s * 0.68f, s * 0.36f}}));
             // All parts are joined before the outline is drawn, so the ink runs around the whole
             // hook and not between its pieces as it does on the guns.
             const float d = std::min({shank, ring, arc, barbs});
             o.over(kInk, cover(d - 6));
             o.over(Color::fromHex(0xc9d1e0), cover(d));
         }},
        {"skull", 128, 128, {0, 0, 0, 0}, [](Px& o, Vec2 p, float s) {
             o.over(kWhite, cover(std::min(sdCircle(p, {s * 0.5f, s * 0.56f}, s * 0.34f),
                                           sdRoundBox(p, {s * 0.5f, s * 0.24f}, {s * 0.18f, s * 0.12f}, 6))));
             // Eyes and nose are holes, not dark paint, so the background shows through them.
             o.cut(cover(sdCircle(p, {s * 0.37f, s * 0.54f}, s * 0.09f)));
             o.cut(cover(sdCircle(p, {s * 0.63f, s * 0.54f}, s * 0.09f)));
             o.cut(cover(sdPolygon(p, {{s * 0.5f, s * 0.42f}, {s * 0.45f, s * 0.33f}, {s * 0.55f, s * 0.33f}})));
         }},
    };
    return d;
}

// Layout and pixels are kept apart: the constructor fills `sprites`, `order`, `origin` and
// `height`, and nothing changes them later, which lets paint() read them from a background thread.
// `texture` stays null until SpriteSet::atlas() sets it.
struct Atlas {
    static constexpr int kWidth = 2048;
    // As tall as the packed sprites need, to the next power of two: the fewer rows, the less
    // to paint around, keep and upload.
    int height = 1;
    // The transparent comparator lets get() search with a string_view without building a string.
    std::map<std::string, SpriteRef, std::less<>> sprites;
    // Entry i here belongs to entry i of `origin`; the two are always appended together.
    std::vector<const Def*> order;
    std::vector<Vec2> origin; // pixel origin of each sprite in the atlas
    std::shared_ptr<Texture> texture;

    Atlas() {
        // Shelf packing, tallest first, 2 pixels of clear gutter around each sprite.
        std::vector<const Def*> list;
        for (const Def& d : defs()) list.push_back(&d);
        // Tallest first means the first sprite on a shelf sets its height and little room is lost
        // above the others. The stable sort keeps equal heights in list order, so the layout comes
        // out the same on each run.
        std::stable_sort(list.begin(), list.end(), [](const Def* a, const Def* b) { return a->h > b->h; });
        int x = 2, y = 2, shelf = 0;
        for (const Def* d : list) {
            // The seven 256-pixel squares bring x to 1822 and the panel still fits after them,
            // moving x to 1986. The button would need 1986 + 160 + 2 = 2148, more than 2048, so it
            // opens a shelf at y = 2 + 256 + 4 = 262.
            if (x + d->w + 2 > kWidth) {
                x = 2;
                y += shelf + 4;
                shelf = 0;
            }
            order.push_back(d);
            origin.emplace_back(static_cast<float>(x), static_cast<float>(y));
            x += d->w + 4;
            shelf = std::max(shelf, d->h);
        }
        while (height < y + shelf + 2) height *= 2;
        const Vec2 inv(1.0f / static_cast<float>(kWidth), 1.0f / static_cast<float>(height));
        for (std::size_t i = 0; i < order.size(); ++i) {
            const Def* d = order[i];
            auto s = std::make_shared<Sprite>();
            s->name = d->name;
            s->size = {static_cast<float>(d->w), static_cast<float>(d->h)};
            s->border = d->border;
            // The UVs span the exact pixel rectangle with no inset. The clear gutter is what keeps
            // neighbouring sprites out of the filtering at the edges.
            s->uvMin = origin[i] * inv;
            s->uvMax = (origin[i] + Vec2(static_cast<float>(d->w), static_cast<float>(d->h))) * inv;
            sprites.emplace(d->name, s);
        }
    }

    std::shared_ptr<Texture> painted; // made by the background painting, taken by atlas()
    BackgroundTask painting;          // last, so that at exit it is joined before the rest goes

    // The atlas's pixels. Each sprite has a rectangle of its own, so sprites paint at once on
    // several cores; the painters read only constants.
    std::shared_ptr<Texture> paint() const {
        auto out = std::make_shared<Texture>("ui_atlas", kWidth, height);
        Texture* texture = out.get();
        // Painters write only inside their own rectangles, so this fill is what makes the gutters
        // and the unused rows transparent.
        std::fill(texture->pixels.begin(), texture->pixels.end(), 0);
        texture->repeat = false;
        // The lambda holds locals by reference and `out` is returned right after, so the loop has
        // to be finished when this call returns.
        parallelFor(static_cast<int>(order.size()), [&](int index) {
            const auto i = static_cast<std::size_t>(index);
            const Def& d = *order[i];
            const int ox = static_cast<int>(origin[i].x), oy = static_cast<int>(origin[i].y);
            // Painters get the shorter side as their size. Those for wide sprites, such as the
            // ribbon and the guns, ignore it and use fixed pixel coordinates.
            const float s = static_cast<float>(std::min(d.w, d.h));
            for (int py = 0; py < d.h; ++py)
                for (int px = 0; px < d.w; ++px) {
                    Px pixel;
                    // Sampling at pixel centres keeps straight edges sharp: when an edge lies on a
                    // whole pixel line, the pixel just inside is at -0.5 and fully covered, the
                    // one just outside at 0.5 and empty.
                    d.paint(pixel, Vec2(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f), s);
                    // Premultiplied, so filtering at the edges never bleeds a dark fringe.
                    const Color& c = pixel.c;
                    texture->setPixel(ox + px, oy + py, Color(c.r * c.a, c.g * c.a, c.b * c.a, c.a));
                }
        });
        return out;
    }
};

// Built on first use, which lays out the atlas but paints nothing. C++ guarantees that the
// construction happens once even if several threads arrive together.
Atlas& atlasData() {
    static Atlas a;
    return a;
}

} // namespace

// An unknown name gives null, so callers must check. The UVs are valid even if the atlas has not
// been painted.
SpriteRef SpriteSet::get(std::string_view name) {
    Atlas& a = atlasData();
    auto it = a.sprites.find(name);
    return it == a.sprites.end() ? nullptr : it->second;
}

// The names come out in alphabetical order, the map's order, not the order of the sprite list.
std::vector<std::string> SpriteSet::names() {
    std::vector<std::string> out;
    for (const auto& [n, s] : atlasData().sprites) out.push_back(n);
    return out;
}

// Returns the painted texture, waiting for a background painting that is under way or painting on
// the spot when none was started. `painted` is read only after the wait, because the task writes
// it on its own thread. There is no lock around these members, so call this and
// paintInBackground() from the same thread.
const std::shared_ptr<Texture>& SpriteSet::atlas() {
    Atlas& a = atlasData();
    if (a.painting.pending()) {
        a.painting.wait();
        a.texture = std::move(a.painted);
    }
    if (!a.texture) a.texture = a.paint();
    return a.texture;
}

void SpriteSet::paintInBackground() {
    Atlas& a = atlasData();
    // A repeated call does nothing while a painting is pending or once the texture exists, so
    // `painted` never has two writers.
    if (a.texture || a.painting.pending()) return;
    a.painting = BackgroundTask([&a] {
        a.painted = a.paint();
        // The renderer uploads the mipmaps with the image; they are made here too.
        (void)a.painted->mipmaps();
    });
}

// Hands out the task itself so a caller can follow its progress; before paintInBackground() it is
// just the default-constructed task.
const BackgroundTask& SpriteSet::paintTask() { return atlasData().painting; }

// The middle of the 8 x 8 white sprite, 4 pixels from its edges, so filtering there picks up plain
// white and lets solid shapes share the atlas. The result of get() is used unchecked, so the
// "white" entry must stay in the list.
Vec2 SpriteSet::whiteUv() {
    const SpriteRef w = get("white");
    return (w->uvMin + w->uvMax) * 0.5f;
}

bool FieldCodec<SpriteRef>::read(SpriteRef& out, const Json& j, LoadContext& ctx) {
    // Cleared before anything is checked, so a failed read leaves no sprite instead of the
    // previous one. Null and an empty name both mean "no sprite" and succeed; a value of another
    // type or an unknown name is reported through the context.
    out.reset();
    if (j.is_null()) return true;
    if (!j.is_string()) return ctx.fail("expected a sprite name, got " + json::describe(j));
    const std::string name = j.get<std::string>();
    if (name.empty()) return true;
    out = SpriteSet::get(name);
    if (!out) return ctx.fail("no sprite named \"" + name + "\"");
    return true;
}

} // namespace rr
