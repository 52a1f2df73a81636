/*
 * Lists enabled lights in the RenderWorld, picks the strongest as the sun, and turns a scene's
 * lighting section into the shared RenderSettings. The section reader fills a local copy and hands
 * back a function that installs it, so a section that fails to parse leaves the current settings
 * untouched. The handler is registered during static initialisation.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderWorld.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/scenefile/TypeRegistry.h"

#include <nlohmann/json.hpp>

namespace rr {

Light* Light::sun() {
    RenderWorld* w = RenderWorld::find();
    if (!w) return nullptr;
    Light* best = nullptr;
    // The comparison is strict, so of two equally intense lights the one earlier in the list wins.
    for (Light* l : w->lights.items())
        if (!best || l->intensity > best->intensity) best = l;
    return best;
}

void Light::onEnable() { RenderWorld::get().lights.add(this, worldSlot_); }
// Accepts a null world, unlike onEnable, so disabling a light does not depend on one still
// existing.
void Light::onDisable() {
    if (RenderWorld* w = RenderWorld::find()) w->lights.remove(worldSlot_);
}

RenderSettings& RenderSettings::current() {
    static RenderSettings s;
    return s;
}
void RenderSettings::reset() { current() = RenderSettings{}; }

namespace {

bool readLighting(const Json* section, LoadContext& ctx, std::function<void()>& apply) {
    // Starts from the defaults, so keys left out of the section do not keep the previous scene's
    // values.
    RenderSettings s;
    if (section) {
        if (!section->is_object()) return ctx.fail("expected an object");
        for (const auto& [key, value] : section->items()) {
            auto g = ctx.at(key);
            bool ok = true;
            if (key == "ambient") {
                ok = FieldCodec<Color>::read(s.ambientSky, value, ctx);
                // Writes both colours, so ambientSky or ambientGround overrides it only when
                // visited after this key.
                s.ambientGround = s.ambientSky;
            } else if (key == "ambientSky") ok = FieldCodec<Color>::read(s.ambientSky, value, ctx);
            else if (key == "ambientGround") ok = FieldCodec<Color>::read(s.ambientGround, value, ctx);
            else if (key == "skyTop") ok = FieldCodec<Color>::read(s.skyTop, value, ctx);
            else if (key == "skyHorizon") ok = FieldCodec<Color>::read(s.skyHorizon, value, ctx);
            else if (key == "fog") ok = FieldCodec<bool>::read(s.fog, value, ctx);
            else if (key == "fogColor") ok = FieldCodec<Color>::read(s.fogColor, value, ctx);
            else if (key == "fogStart") ok = FieldCodec<float>::read(s.fogStart, value, ctx);
            else if (key == "fogEnd") ok = FieldCodec<float>::read(s.fogEnd, value, ctx);
            else if (key == "shadowDistance") ok = FieldCodec<float>::read(s.shadowDistance, value, ctx);
            else if (key != "//") return ctx.fail("unknown lighting key \"" + key + "\"");
            if (!ok) return false;
        }
    }
    // Captured by value because s ends with this call. A scene without the section still gets this
    // function, which installs the defaults.
    apply = [s] { RenderSettings::current() = s; };
    return true;
}

[[maybe_unused]] const bool g_lightingRegistered = [] {
    SceneSettings::addHandler("lighting", readLighting);
    return true;
}();

} // namespace

// The numbers must match the order of the enumerators in LightShadows.
RR_REGISTER_ENUM(LightShadows, {{"None", 0}, {"Hard", 1}, {"Soft", 2}});

RR_REGISTER_COMPONENT(Light, t) {
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("shadows", &Light::shadows);
    t.field("shadowStrength", &Light::shadowStrength);
}

} // namespace rr
