/*
 * Places one link on each segment between neighbouring rope particles and works out its template
 * and world matrix on demand, so links follow the particles without being stored. A caller takes
 * the range from segmentCount(), then asks linkAt() for each segment, which reads the rope's
 * positions as they stand at that moment. Construction and destruction announce the component to
 * the chain list in RenderWorld, while enabling and disabling put it in and take it out.
 */
#include "platform/render/ChainLinkRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/physics/ParticleRope.h"
#include "platform/render/RenderWorld.h"
#include "platform/scenefile/TypeRegistry.h"

namespace rr {

ChainLinkRenderer::ChainLinkRenderer() {
    if (Runtime::exists()) RenderWorld::get().chains.expect();
}

ChainLinkRenderer::~ChainLinkRenderer() {
    if (!Runtime::exists()) return;
    if (RenderWorld* w = Runtime::get().findSystem<RenderWorld>()) w->chains.forget();
}

void ChainLinkRenderer::awake() {
    if (!rope) rope = gameObject()->getComponent<ParticleRope>();
}

void ChainLinkRenderer::onEnable() { RenderWorld::get().chains.add(this, worldSlot_); }

void ChainLinkRenderer::onDisable() {
    if (RenderWorld* w = RenderWorld::find()) w->chains.remove(worldSlot_);
}

int ChainLinkRenderer::segmentCount() const {
    const ParticleRope* r = rope.get();
    // Five particles give four segments; one particle or none gives 0, so the subtraction never
    // goes below zero.
    return r && r->positions().size() >= 2 ? static_cast<int>(r->positions().size()) - 1 : 0;
}

bool ChainLinkRenderer::linkAt(int segment, int& templateIndex, Mat4& world) const {
    const ParticleRope* r = rope.get();
    if (!r || linkTemplates.empty() || segment < 0 || segment >= segmentCount()) return false;
    const Vec3 a = r->positions()[static_cast<std::size_t>(segment)];
    const Vec3 b = r->positions()[static_cast<std::size_t>(segment) + 1];
    const Vec3 along = b - a;
    const float length = glm::length(along);
    if (length < 1e-3f) return false;
    // With two templates, segments 0, 1, 2 and 3 take templates 0, 1, 0 and 1.
    templateIndex = segment % static_cast<int>(linkTemplates.size());
    const ChainLink& link = linkTemplates[static_cast<std::size_t>(templateIndex)];
    const Vec3 z = along / length;
    // A steady side axis (from world up, or world forward for a vertical segment), so links do
    // not spin as the rope swings; odd links turn a quarter turn about the rope.
    const Vec3 ref = std::fabs(z.y) > 0.95f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Vec3 x = math::normalized(glm::cross(ref, z));
    Vec3 y = glm::cross(z, x);
    if (segment % 2 == 1) {
        const Vec3 t = x;
        x = y;
        y = -t;
    }
    const Vec3 s(link.scale.x, link.scale.y, link.scale.z * length);
    // The columns are the scaled axes and the segment's midpoint, so a segment 0.5 long with a
    // template scale z of 1 scales the mesh by 0.5 along the rope.
    world = Mat4(Vec4(x * s.x, 0), Vec4(y * s.y, 0), Vec4(z * s.z, 0), Vec4((a + b) * 0.5f, 1));
    return true;
}

RR_REGISTER_RECORD(ChainLink, t) {
    t.field("mesh", &ChainLink::mesh);
    t.field("material", &ChainLink::material);
    t.field("scale", &ChainLink::scale);
}
RR_REGISTER_COMPONENT(ChainLinkRenderer, t) {
    t.field("rope", &ChainLinkRenderer::rope);
    t.field("linkTemplates", &ChainLinkRenderer::linkTemplates);
    t.field("castShadows", &ChainLinkRenderer::castShadows);
}

} // namespace rr
