#pragma once
// Triangle meshes: the procedural primitives every level is built from, and meshes from vertex
// lists. Triangles wind so that the right-hand normal (b - a) x (c - a) points out of the mesh.

#include "platform/core/Math.h"
#include "platform/scenefile/Codec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

struct Vertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0};
};

class Mesh {
public:
    struct SubMesh {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // Index ranges drawn with materials 0, 1, ...; empty means one range over all indices.
    std::vector<SubMesh> subMeshes;

    Vec3 boundsMin{0}, boundsMax{0};

    void recalculateBounds();
    // Smooth normals from the triangles (meshes given without normals).
    void recalculateNormals();
    // Call after editing vertices or indices so the GPU copy is refreshed.
    void markChanged() { ++version_; }
    std::uint32_t version() const { return version_; }
    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh subMesh(int i) const;

    // The shared primitive of that name: "box" (1 x 1 x 1), "sphere" (diameter 1), "capsule"
    // (height 2, diameter 1, along Y), "cylinder" (height 2, diameter 1), "plane" (10 x 10 in XZ,
    // facing +Y), "quad" (1 x 1 in XY, facing -Z), "roundedBox" (a bevelled unit box), "torus"
    // (a ring 1 across in XZ, its tube 0.24 thick: a chain link), "cone" (height 2, base diameter
    // 1, along Y, centred as the cylinder is), "wedge" (a unit box's footprint with a gable top:
    // the ridge along Z at y = 0.5). nullptr for other names.
    static std::shared_ptr<Mesh> primitive(std::string_view name);
    static bool isPrimitiveName(std::string_view name);

    static std::shared_ptr<Mesh> makeBox(const Vec3& size);
    static std::shared_ptr<Mesh> makeRoundedBox(const Vec3& size, float radius, int segments);
    static std::shared_ptr<Mesh> makeSphere(float radius, int segments, int rings);
    static std::shared_ptr<Mesh> makeCapsule(float radius, float height, int segments, int rings);
    static std::shared_ptr<Mesh> makeCylinder(float radius, float height, int segments);
    static std::shared_ptr<Mesh> makePlane(float size, int subdivisions);
    static std::shared_ptr<Mesh> makeQuad(float size);
    // A ring around the Y axis: `radius` from the centre to the middle of the tube.
    static std::shared_ptr<Mesh> makeTorus(float radius, float tube, int segments, int sides);
    // A cone on the Y axis, its point at +height/2, its base closed.
    static std::shared_ptr<Mesh> makeCone(float radius, float height, int segments);
    // A gable prism filling `size`, its ridge along Z at the top.
    static std::shared_ptr<Mesh> makeWedge(const Vec3& size);
    // From vertex positions and triangle indices; normals are computed when not given, uvs are
    // zero when not given.
    static std::shared_ptr<Mesh> fromLists(const std::vector<Vec3>& positions, const std::vector<std::uint32_t>& triangles,
                                           const std::vector<Vec3>& normals = {}, const std::vector<Vec2>& uvs = {});

private:
    std::uint32_t version_ = 1;
};

using MeshRef = std::shared_ptr<Mesh>;

// Scene files name a primitive ("box") or give lists:
// {"vertices": [[x,y,z], ...], "triangles": [0,1,2, ...], "normals": [...], "uvs": [[u,v], ...]}.
template <>
struct FieldCodec<MeshRef> {
    static bool read(MeshRef& out, const Json& j, LoadContext& ctx);
};

} // namespace rr
