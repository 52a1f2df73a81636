#pragma once
// The game's UI art: a small set of sprites (panels, buttons, icons, coins, locks, badges, ...)
// painted procedurally into one atlas the first time any pixel is needed. Sprites are looked up
// by name; their sizes and nine-slice borders are known without painting, so headless runs never
// pay for the pixels.

#include "platform/core/Math.h"
#include "platform/core/Parallel.h"
#include "platform/render/Texture.h"
#include "platform/scenefile/Codec.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class Sprite {
public:
    std::string name;
    Vec2 size{0};          // pixels
    Vec4 border{0};        // nine-slice insets in pixels: left, bottom, right, top
    Vec2 uvMin{0}, uvMax{0}; // in the atlas
    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

using SpriteRef = std::shared_ptr<Sprite>;

class SpriteSet {
public:
    // The sprite of that name, or nullptr.
    static SpriteRef get(std::string_view name);
    static std::vector<std::string> names();
    // The atlas (premultiplied alpha), painted on first call.
    static const std::shared_ptr<Texture>& atlas();
    // Paints it (and its mipmaps) on a thread of its own; the first atlas() waits for it. The
    // window build starts it first thing, so the UI art is ready by the first frame.
    static void paintInBackground();
    // The background painting's figures (nothing ran when it was never started).
    static const BackgroundTask& paintTask();
    // The uv of a pixel that is plain white, for untextured quads.
    static Vec2 whiteUv();
};

// Scene files name sprites: "coin", "panel", ...
template <>
struct FieldCodec<SpriteRef> {
    static bool read(SpriteRef& out, const Json& j, LoadContext& ctx);
};

} // namespace rr
