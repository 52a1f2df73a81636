#pragma once
// Draws a particle rope as a chain: one link per segment between neighbouring particles, each
// link stretched to its segment and turned a quarter turn about the rope from the one before,
// the way the links of a real chain hang. Links take their shapes and materials from the link
// templates in turn (link 0 from template 0, link 1 from template 1, link 2 from template 0 ...);
// a template's material is shared, so tinting it tints every chain drawn with it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <vector>

namespace rr {

class ParticleRope;

// One link shape of a chain.
struct ChainLink {
    MeshRef mesh;         // the link, lying along its local Z (a "torus" is a round link)
    MaterialRef material; // shared by every link drawn from this template
    Vec3 scale{0.2f, 0.2f, 1.0f}; // x and y across the link; z times the segment length
};

class ChainLinkRenderer : public Component {
public:
    // --- Scene-file fields ---
    Ref<ParticleRope> rope;              // the rope drawn (the one on this object when not set)
    std::vector<ChainLink> linkTemplates; // links cycle through these
    bool castShadows = false;

    // --- Runtime state ---
    // The link drawn over segment i of the rope: its template index and its world matrix.
    // Segments shorter than a thousandth of a unit draw nothing. Returns false when there is
    // no rope, no template or the segment is out of range.
    bool linkAt(int segment, int& templateIndex, Mat4& world) const;
    // Segments of the rope being drawn (particles - 1), 0 without a rope.
    int segmentCount() const;

    // Counted by the renderers' list as made, so that switching a pooled rope on finds room.
    ChainLinkRenderer();
    ~ChainLinkRenderer() override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderWorld;
    int worldSlot_ = -1;
};

} // namespace rr
