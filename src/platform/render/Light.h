#pragma once
// The sun: a directional light along its object's forward axis, with soft shadows; and the
// scene-wide light settings (ambient, sky, fog) read from a scene's "lighting" section.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rr {

enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    Color color = Color::fromHex(0xfff4e0);
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    // 0 no darkening .. 1 black shadows.
    float shadowStrength = 0.55f;

    // The brightest enabled light (the one that casts shadows), or nullptr.
    static Light* sun();

    void onEnable() override;
    void onDisable() override;

private:
    int worldSlot_ = -1;
};

// Scene lighting, reset for every scene load and set from its "lighting" settings section:
//   "lighting": {"ambient": "#8090a0", "ambientSky": ..., "ambientGround": ..., "skyTop": ...,
//                "skyHorizon": ..., "fogColor": ..., "fogStart": 40, "fogEnd": 140, "shadowDistance": 40}
// "ambient" alone sets both hemisphere colours.
struct RenderSettings {
    Color ambientSky = Color::fromHex(0xb8d4ee);
    Color ambientGround = Color::fromHex(0x8a7f78);
    Color skyTop = Color::fromHex(0x5fb4ef);
    Color skyHorizon = Color::fromHex(0xd9f0ff);
    Color fogColor = Color::fromHex(0xd9f0ff);
    float fogStart = 40.0f;
    float fogEnd = 160.0f;
    bool fog = true;
    // World units in front of the camera that get shadows.
    float shadowDistance = 45.0f;

    static RenderSettings& current();
    static void reset();
};

} // namespace rr
