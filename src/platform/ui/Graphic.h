#pragma once
// The visible parts of the UI: Graphic (a colour and whether it catches touches), Image (a
// sprite or a plain colour, simple, nine-sliced or filled) and Text (TrueType, aligned in its
// rect, with optional outline and drop shadow).

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Font.h"
#include "platform/ui/Sprite.h"

#include <string>

namespace rr {

class UiMeshBuilder;
struct UiRect;

// A nine-sliced sprite over `rect`; `pixelsPerUnit` scales the corners.
void appendSliced(UiMeshBuilder& out, const Sprite& sprite, const UiRect& rect, const Color& color, float pixelsPerUnit);

class Graphic : public Component {
public:
    Color color = Color::white();
    // Catches touches (and so hides what is behind from them).
    bool raycastTarget = true;

    // Appends this graphic's vertices for `rect` (element space), already multiplied by `tint`.
    virtual void populate(UiMeshBuilder& out, const UiRect& rect, const Color& tint) = 0;

    // The press/disabled tint a selectable puts on its target graphic.
    Color stateTint = Color::white();
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    // None draws the plain colour.
    SpriteRef sprite;
    // Sliced when the sprite has borders, unless authored otherwise.
    ImageType type = ImageType::Sliced;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 starts at the top.
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Scales nine-slice corners (2 makes them twice as round).
    float pixelsPerUnitMultiplier = 1.0f;

    void populate(UiMeshBuilder& out, const UiRect& rect, const Color& tint) override;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 48.0f;
    FontStyle fontStyle = FontStyle::Bold;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1.0f;
    // Wraps at the rect's width; false lets lines run past it.
    bool wrap = true;
    // Shrinks the size (down to minSize) until the text fits the rect.
    bool bestFit = false;
    float minSize = 10.0f;
    // Outline width as a fraction of the font size (0 for none, up to about 0.12).
    float outlineWidth = 0.0f;
    Color outlineColor{0.17f, 0.13f, 0.2f, 1};
    // Drop shadow offset in canvas units (zero for none).
    Vec2 shadowOffset{0};
    Color shadowColor{0, 0, 0, 0.3f};

    void populate(UiMeshBuilder& out, const UiRect& rect, const Color& tint) override;
    // The size the text is drawn at in `rect` (fontSize, or smaller with bestFit).
    float fittedSize(const UiRect& rect);
    // Lines after wrapping at `width` (or none), at `size`.
    std::vector<std::string> wrapLines(float size, float width);

private:
    // The last layout, reused while the text and its rect stay the same (menus redraw every
    // frame, their texts rarely change).
    struct Layout {
        std::string text;
        float fontSize = 0, width = -1, height = -1, minSize = 0, lineSpacing = 0;
        FontStyle style = FontStyle::Bold;
        bool wrap = true, bestFit = false;
        float size = 0;
        std::vector<std::string> lines;
        std::vector<float> widths;
    };
    const Layout& layout(const UiRect& rect);
    Layout layout_;
};

} // namespace rr
