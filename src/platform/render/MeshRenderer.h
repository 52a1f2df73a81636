#pragma once
// Draws a mesh with one or more materials at its object's transform. Material i draws sub-mesh
// i; materials past the last sub-mesh draw it again on top (an outline or glaze pass).

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rr {

class MeshRenderer : public Component {
public:
    MeshRef mesh;
    // Shared unless material() or materialInstances() made copies for this renderer.
    std::vector<MaterialRef> materials;
    bool castShadows = true;
    bool receiveShadows = true;

    // Counted with the render world as made and gone: a renderer made ahead and shown in play (a
    // wall's broken copy) finds room in its list.
    MeshRenderer();
    ~MeshRenderer() override;

    // The first material as this renderer's own copy (made on first call, then kept): changing
    // it changes this renderer only. nullptr when there is no material.
    Material* material();
    // The first material as authored, shared with every renderer that names it.
    Material* sharedMaterial() const { return materials.empty() ? nullptr : materials[0].get(); }
    MaterialRef sharedMaterialRef() const { return materials.empty() ? nullptr : materials[0]; }
    // Replaces the first material (it counts as shared again).
    void setSharedMaterial(MaterialRef m);
    void setMaterial(MaterialRef m) { setSharedMaterial(std::move(m)); }
    void setSharedMaterials(std::vector<MaterialRef> list);
    // Every material as this renderer's own copy.
    const std::vector<MaterialRef>& materialInstances();

    // World-space bounds of the mesh (an axis-aligned box around the transformed corners).
    void worldBounds(Vec3& min, Vec3& max) const;

    void onEnable() override;
    void onDisable() override;

    // The mesh's positions and triangles, for a mesh collider that takes the mesh its object
    // draws. Kept while the mesh stays the same one and unchanged: a scaled collider asks for
    // it again at every change of scale. nullptr without a mesh or vertices.
    std::shared_ptr<const MeshData> collisionMesh() const;

private:
    friend class RenderWorld;
    int worldSlot_ = -1;
    std::vector<bool> owned_;
    mutable std::shared_ptr<const MeshData> collisionMesh_;
    mutable std::weak_ptr<const Mesh> collisionMeshOf_;
    mutable std::uint32_t collisionMeshVersion_ = 0;
};

} // namespace rr
