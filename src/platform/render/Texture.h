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
    // The mipmap chain below the image, each level half the one above (rounded down, at least
    // one pixel) down to 1 x 1, box-filtered; made once per version. The renderer uploads it
    // rather than asking the driver: a software driver makes each level with a draw of its own,
    // tens of milliseconds for the first texture of a run.
    const std::vector<std::vector<std::uint8_t>>& mipmaps();

    // A texture by name: the procedural set first, then assets/textures/NAME.png. Cached;
    // nullptr (logged) when neither exists.
    static std::shared_ptr<Texture> load(std::string_view name);
    static std::shared_ptr<Texture> white();
    // Names of the procedural textures.
    static std::vector<std::string> proceduralNames();

private:
    std::uint32_t version_ = 1;
    std::vector<std::vector<std::uint8_t>> mipmaps_;
    std::uint32_t mipmapsVersion_ = 0; // the version the chain was made from (0: none)
};

// The size of mipmap level `level` of a side of `size` pixels.
inline int mipmapSize(int size, int level) { return (size >> level) > 0 ? size >> level : 1; }

using TextureRef = std::shared_ptr<Texture>;

template <>
struct FieldCodec<TextureRef> {
    static bool read(TextureRef& out, const Json& j, LoadContext& ctx);
};

} // namespace rr
