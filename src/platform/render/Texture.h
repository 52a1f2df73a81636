#pragma once
// RGBA8 images for materials: procedural ones drawn at start-up by name ("checker", "stripes",
// the faces, ...) and PNG files under assets/textures. The renderer uploads them on first use.

#include "platform/core/Math.h"
#include "platform/scenefile/Codec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class Texture {
public:
    Texture() = default;
    Texture(std::string name, int width, int height);

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // RGBA, rows bottom to top
    bool repeat = true;
    bool smooth = true;

    Color getPixel(int x, int y) const;
    void setPixel(int x, int y, const Color& c);
    void markChanged() { ++version_; }
    std::uint32_t version() const { return version_; }

    // A texture by name: the procedural set first, then assets/textures/NAME.png. Cached;
    // nullptr (logged) when neither exists.
    static std::shared_ptr<Texture> load(std::string_view name);
    static std::shared_ptr<Texture> white();
    // Names of the procedural textures.
    static std::vector<std::string> proceduralNames();

private:
    std::uint32_t version_ = 1;
};

using TextureRef = std::shared_ptr<Texture>;

template <>
struct FieldCodec<TextureRef> {
    static bool read(TextureRef& out, const Json& j, LoadContext& ctx);
};

} // namespace rr
