/*
 * Gives access to a material's colours and texture by property name and builds materials from
 * JSON, either as shared library entries or as inline descriptions. Both routes go through
 * readInline, so they accept the same keys. The library file is read on the first lookup that
 * misses the cache, and each entry is built only when its name is first asked for. That state
 * lives in one function-local static with no lock, so loading and clearing must not run on several
 * threads at once.
 */
#include "platform/render/Material.h"

#include "platform/core/Log.h"
#include "platform/scenefile/Assets.h"

#include <nlohmann/json.hpp>

namespace rr {

// A name outside the three built-in ones is stored rather than refused, and from then on
// hasProperty reports it.
void Material::setColor(std::string_view p, const Color& c) {
    if (p == "_Color") color = c;
    else if (p == "_TintColor") tintColor = c;
    else if (p == "_EmissionColor") emission = c;
    else extraColors_[std::string(p)] = c;
}

Color Material::getColor(std::string_view p) const {
    if (p == "_Color") return color;
    if (p == "_TintColor") return tintColor;
    if (p == "_EmissionColor") return emission;
    if (auto it = extraColors_.find(p); it != extraColors_.end()) return it->second;
    return Color::clear();
}

// The four built-in names count as present even when nothing was set, so a true for _MainTex does
// not mean that there is a texture.
bool Material::hasProperty(std::string_view p) const {
    return p == "_Color" || p == "_TintColor" || p == "_EmissionColor" || p == "_MainTex" || extraColors_.count(p) > 0;
}

// Names other than _MainTex are ignored without an error.
void Material::setTexture(std::string_view p, TextureRef t) {
    if (p == "_MainTex") mainTexture = std::move(t);
}
TextureRef Material::getTexture(std::string_view p) const { return p == "_MainTex" ? mainTexture : nullptr; }
void Material::setTextureOffset(std::string_view p, const Vec2& o) {
    if (p == "_MainTex") mainTextureOffset = o;
}
Vec2 Material::getTextureOffset(std::string_view p) const { return p == "_MainTex" ? mainTextureOffset : Vec2(0); }

// Colours and numbers are copied, but the texture stays shared because only its pointer is copied.
// Cloning "Red (Instance)" keeps that name instead of adding the suffix again.
std::shared_ptr<Material> Material::clone() const {
    auto m = std::make_shared<Material>(*this);
    if (m->name.find(" (Instance)") == std::string::npos) m->name += " (Instance)";
    return m;
}

namespace {

// loaded means that reading was attempted, not that it succeeded. doc holds the parsed file and
// built the materials made from it so far.
struct Library {
    bool loaded = false;
    Json doc;
    std::map<std::string, MaterialRef, std::less<>> built;
};
Library& library() {
    static Library lib;
    return lib;
}

// Keys read before a failing one stay written in m, so both callers drop the object when this
// returns false.
bool readInline(Material& m, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) return ctx.fail("expected a material name or object, got " + json::describe(j));
    for (const auto& [key, value] : j.items()) {
        auto g = ctx.at(key);
        bool ok = true;
        if (key == "shader") ok = FieldCodec<ShaderKind>::read(m.shader, value, ctx);
        else if (key == "color") ok = FieldCodec<Color>::read(m.color, value, ctx);
        else if (key == "tint") ok = FieldCodec<Color>::read(m.tintColor, value, ctx);
        else if (key == "emission") ok = FieldCodec<Color>::read(m.emission, value, ctx);
        else if (key == "texture") ok = FieldCodec<TextureRef>::read(m.mainTexture, value, ctx);
        else if (key == "offset") ok = FieldCodec<Vec2>::read(m.mainTextureOffset, value, ctx);
        else if (key == "tiling") ok = FieldCodec<Vec2>::read(m.mainTextureScale, value, ctx);
        else if (key == "glossiness") ok = FieldCodec<float>::read(m.glossiness, value, ctx);
        else if (key == "name") ok = FieldCodec<std::string>::read(m.name, value, ctx);
        else if (key != "//") return ctx.fail("unknown material key \"" + key + "\"");
        if (!ok) return false;
    }
    return true;
}

} // namespace

std::shared_ptr<Material> Material::load(std::string_view name) {
    Library& lib = library();
    if (auto it = lib.built.find(name); it != lib.built.end()) return it->second;
    if (!lib.loaded) {
        // Set before reading, so a missing or broken file is tried once and not on every lookup,
        // until clearLibrary resets it.
        lib.loaded = true;
        std::string error;
        const auto file = Assets::root() / "materials.json";
        if (std::filesystem::exists(file) && !Assets::readJson(file, lib.doc, error)) log::error("{}", error);
    }
    // Also covers the case where no file was found and doc is still null.
    if (!lib.doc.is_object() || !lib.doc.contains(std::string(name))) return nullptr;
    auto m = std::make_shared<Material>();
    m->name = std::string(name);
    LoadContext ctx((Assets::root() / "materials.json").string());
    auto g = ctx.at(std::string(name));
    // An entry that fails is not cached, so a later load of the same name parses it and logs the
    // error again.
    if (!readInline(*m, lib.doc[std::string(name)], ctx)) {
        log::error("{}", ctx.error());
        return nullptr;
    }
    lib.built.emplace(std::string(name), m);
    return m;
}

// Materials already handed out live on through their shared pointers, but the next load of the
// same name builds a separate object, so old and new holders no longer share changes.
void Material::clearLibrary() {
    Library& lib = library();
    lib.loaded = false;
    lib.doc = Json();
    lib.built.clear();
}

bool FieldCodec<ShaderKind>::read(ShaderKind& out, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) return ctx.fail("expected a shader: \"lit\", \"unlit\", \"transparent\" or \"additive\"");
    const std::string s = j.get<std::string>();
    if (s == "lit") out = ShaderKind::Lit;
    else if (s == "unlit") out = ShaderKind::Unlit;
    else if (s == "transparent") out = ShaderKind::Transparent;
    else if (s == "additive") out = ShaderKind::Additive;
    else return ctx.fail("unknown shader \"" + s + "\" (lit, unlit, transparent, additive)");
    return true;
}

bool FieldCodec<MaterialRef>::read(MaterialRef& out, const Json& j, LoadContext& ctx) {
    // Cleared first, so a failed read leaves null and not the previous material.
    out.reset();
    if (j.is_null()) return true;
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        out = Material::load(name);
        if (!out) return ctx.fail("no material named \"" + name + "\" in assets/materials.json");
        return true;
    }
    auto m = std::make_shared<Material>();
    if (!readInline(*m, j, ctx)) return false;
    out = std::move(m);
    return true;
}

} // namespace rr
