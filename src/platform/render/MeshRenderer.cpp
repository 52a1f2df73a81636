/*
 * Keeps a mesh renderer in the render world's list while it is enabled, hands out shared or
 * private materials, and derives bounds and collision data from its mesh. Materials start shared;
 * material() and materialInstances() clone a slot on first use and mark it in owned_, and the
 * setters clear that mark. The constructor and destructor only count the renderer, while onEnable
 * and onDisable put it in the list and take it out. At startup a hook is installed so that mesh
 * colliders can ask for the drawn mesh through collisionMesh().
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderWorld.h"
#include "platform/scenefile/TypeRegistry.h"

namespace rr {

namespace {
// A mesh collider given no vertices of its own takes the mesh its object draws (a convex hull of
// it, or the triangles for a static one).
std::shared_ptr<const MeshData> renderedMesh(const GameObject& go) {
    const MeshRenderer* r = go.getComponent<MeshRenderer>();
    return r ? r->collisionMesh() : nullptr;
}
// Exists for its side effect: initialising it installs the provider before any code here is
// called, and nothing reads the value.
[[maybe_unused]] const bool kRenderedMeshesForColliders = [] {
    MeshCollider::setMeshProvider(renderedMesh);
    return true;
}();
} // namespace

std::shared_ptr<const MeshData> MeshRenderer::collisionMesh() const {
    if (!mesh || mesh->vertices.empty()) return nullptr;
    // Compares ownership, not addresses, so a new mesh placed where a freed one was does not
    // match. The version catches edits to the same mesh.
    const bool same = !collisionMeshOf_.owner_before(mesh) && !mesh.owner_before(collisionMeshOf_) &&
                      !collisionMeshOf_.expired() && collisionMeshVersion_ == mesh->version();
    if (same && collisionMesh_) return collisionMesh_;
    auto data = std::make_shared<MeshData>();
    data->vertices.reserve(mesh->vertices.size());
    for (const Vertex& v : mesh->vertices) data->vertices.push_back(v.position);
    data->triangles = mesh->indices;
    // A fresh object replaces the cached one, so a collider still holding the previous data sees
    // no change under it.
    collisionMesh_ = std::move(data);
    collisionMeshOf_ = mesh;
    collisionMeshVersion_ = mesh->version();
    return collisionMesh_;
}

Material* MeshRenderer::material() {
    if (materials.empty() || !materials[0]) return nullptr;
    owned_.resize(materials.size(), false);
    if (!owned_[0]) {
        materials[0] = materials[0]->clone();
        owned_[0] = true;
    }
    return materials[0].get();
}

void MeshRenderer::setSharedMaterial(MaterialRef m) {
    if (materials.empty()) materials.resize(1);
    materials[0] = std::move(m);
    // Flags past the list's end read as not owned (every reader sizes the list first): a
    // material set in play (a face changed) grows nothing.
    if (!owned_.empty()) owned_[0] = false;
}

void MeshRenderer::setSharedMaterials(std::vector<MaterialRef> list) {
    materials = std::move(list);
    owned_.assign(materials.size(), false);
}

const std::vector<MaterialRef>& MeshRenderer::materialInstances() {
    owned_.resize(materials.size(), false);
    for (std::size_t i = 0; i < materials.size(); ++i)
        if (materials[i] && !owned_[i]) {
            materials[i] = materials[i]->clone();
            owned_[i] = true;
        }
    return materials;
}

void MeshRenderer::worldBounds(Vec3& mn, Vec3& mx) const {
    const Mat4& m = transform()->localToWorldMatrix();
    if (!mesh) {
        mn = mx = Vec3(m[3]);
        return;
    }
    // Starts inside out, so the first corner sets both ends.
    mn = Vec3(kInfinity);
    mx = Vec3(-kInfinity);
    for (int i = 0; i < 8; ++i) {
        // The low three bits of i pick the corner: i = 5 (binary 101) takes max x, min y and max
        // z.
        const Vec3 c((i & 1) ? mesh->boundsMax.x : mesh->boundsMin.x, (i & 2) ? mesh->boundsMax.y : mesh->boundsMin.y,
                     (i & 4) ? mesh->boundsMax.z : mesh->boundsMin.z);
        const Vec3 w = Vec3(m * Vec4(c, 1));
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
}

MeshRenderer::MeshRenderer() {
    if (Runtime::exists()) RenderWorld::get().renderers.expect();
}

MeshRenderer::~MeshRenderer() {
    if (!Runtime::exists()) return;
    if (RenderWorld* w = Runtime::get().findSystem<RenderWorld>()) w->renderers.forget();
}

// The list keeps the address of worldSlot_ and rewrites it when another member leaves, so the slot
// must stay put while enabled.
void MeshRenderer::onEnable() { RenderWorld::get().renderers.add(this, worldSlot_); }
void MeshRenderer::onDisable() {
    if (RenderWorld* w = RenderWorld::find()) w->renderers.remove(worldSlot_);
}

RR_REGISTER_COMPONENT(MeshRenderer, t) {
    t.field("mesh", &MeshRenderer::mesh);
    t.field("materials", &MeshRenderer::materials);
    t.property("material", &MeshRenderer::setSharedMaterial);
    t.field("castShadows", &MeshRenderer::castShadows);
    t.field("receiveShadows", &MeshRenderer::receiveShadows);
}

} // namespace rr
