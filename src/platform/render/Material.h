#pragma once
// How a surface looks: a shader kind, a colour, a main texture with offset and scale, and named
// colour properties ("_Color", "_TintColor", "_EmissionColor", others kept for game code).
//
// Materials are shared by default: every renderer naming the same library material draws with
// the same object, so changing it recolours them all (the rope links rely on that).
// MeshRenderer::material() gives a renderer its own copy instead.

#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/scenefile/Codec.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace rr {

enum class ShaderKind {
    Lit,         // lit and shadowed, opaque
    Unlit,       // flat colour, opaque
    Transparent, // lit, alpha-blended, no shadow casting
    Additive,    // unlit, added to what is behind (glows, sparks)
};

class Material {
public:
    Material() = default;
    explicit Material(Color c) : color(c) {}

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white();        // "_Color"
    Color tintColor = Color::white();    // "_TintColor", multiplies color
    Color emission = Color::clear();     // "_EmissionColor", added after lighting
    TextureRef mainTexture;              // "_MainTex"; none draws the plain colour
    Vec2 mainTextureOffset{0};
    Vec2 mainTextureScale{1};
    // 0 matte .. 1 glossy: the size and strength of the soft highlight.
    float glossiness = 0.25f;

    void setColor(std::string_view property, const Color& c);
    // Unknown properties read as clear (0, 0, 0, 0).
    Color getColor(std::string_view property) const;
    bool hasProperty(std::string_view property) const;
    void setTexture(std::string_view property, TextureRef texture);
    TextureRef getTexture(std::string_view property) const;
    void setTextureOffset(std::string_view property, const Vec2& offset);
    Vec2 getTextureOffset(std::string_view property) const;

    bool isTransparent() const { return shader == ShaderKind::Transparent || shader == ShaderKind::Additive; }
    // An independent copy (named "<name> (Instance)").
    std::shared_ptr<Material> clone() const;

    // A library material from assets/materials.json by name (shared, cached); nullptr when missing.
    static std::shared_ptr<Material> load(std::string_view name);
    // Forgets the library (tests that swap the assets folder).
    static void clearLibrary();

private:
    std::map<std::string, Color, std::less<>> extraColors_;
};

using MaterialRef = std::shared_ptr<Material>;

// Scene files name a library material ("Red") or describe one inline:
// {"shader": "lit", "color": "#ff5a5a", "texture": "checker", "offset": [0, 0], "tiling": [1, 1],
//  "tint": "#ffffff", "emission": "#000000", "glossiness": 0.3}. Inline materials are not shared.
template <>
struct FieldCodec<MaterialRef> {
    static bool read(MaterialRef& out, const Json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<ShaderKind> {
    static bool read(ShaderKind& out, const Json& j, LoadContext& ctx);
};

} // namespace rr
