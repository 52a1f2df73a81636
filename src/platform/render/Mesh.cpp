/*
 * Generates vertex and index lists for primitive shapes and turns a scene file's mesh value into a
 * mesh. A string goes through primitive(), which builds a shape on first request and then hands
 * out the same object; an object of lists is checked and passed to fromLists(). Every builder ends
 * in finish(), once its vertices are in place. Round shapes repeat their first column at the end
 * of each row, because a seam point needs u = 0 on one side and u = 1 on the other. Outward
 * winding comes from the index order or from a final pass that swaps two indices.
 */
#include "platform/render/Mesh.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace rr {

// The box starts from the first vertex, not the origin, so a mesh with x from 3 to 5 gets 3..5 and
// not 0..5. The result is stored, so moving vertices afterwards needs another call.
void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = Vec3(0);
        return;
    }
    boundsMin = boundsMax = vertices[0].position;
    for (const Vertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

// Each triangle adds its unnormalised cross product to its three corners. That vector is twice the
// triangle's area long, so large faces pull a shared normal harder than small ones. Indices are
// used unchecked and must lie inside the vertex list.
void Mesh::recalculateNormals() {
    for (Vertex& v : vertices) v.normal = Vec3(0);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vertex& a = vertices[indices[i]];
        Vertex& b = vertices[indices[i + 1]];
        Vertex& c = vertices[indices[i + 2]];
        const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (Vertex& v : vertices) v.normal = math::normalized(v.normal);
    markChanged();
}

// An index outside the list gets the nearest range: with two ranges, 5 gives the second and -1 the
// first.
Mesh::SubMesh Mesh::subMesh(int i) const {
    if (subMeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
    return subMeshes[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(subMeshes.size()) - 1))];
}

namespace {

// Adds a quad a-b-c-d (counter-clockwise seen from where `n` points).
void addQuad(Mesh& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n) {
    // Taken before the pushes, so it is the index of a. On a mesh that already has 4 vertices the
    // quad becomes 4, 5, 6 and 4, 6, 7, split along the a-c diagonal.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Bounds are measured from the vertices, so positions have to be final by this call. The version
// is not raised.
std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    m->recalculateBounds();
    return m;
}

} // namespace

std::shared_ptr<Mesh> Mesh::makeBox(const Vec3& size) {
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    // Each face seen from outside: right = u, up = v.
    struct Face {
        Vec3 n, u, v;
    };
    const Face faces[] = {
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  // front (+Z), seen from +Z
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  // back
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   // right
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, // left
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   // top
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, // bottom
    };
    for (const Face& f : faces) {
        const Vec3 c = f.n * h;
        const Vec3 u = f.u * h;
        const Vec3 v = f.v * h;
        addQuad(*m, c - u - v, c + u - v, c + u + v, c - u + v, f.n);
    }
    // addQuad winds counter-clockwise around n when u x v = n; fix faces where it is not.
    for (std::size_t i = 0; i < m->indices.size(); i += 3) {
        // All six faces above have u x v = -n; for the front, (-1, 0, 0) x (0, 1, 0) = (0, 0, -1).
        // With a positive size each triangle is therefore swapped, 0, 1, 2 becoming 0, 2, 1, while
        // corners and uvs stay put.
        Vertex& a = m->vertices[m->indices[i]];
        const Vertex& b = m->vertices[m->indices[i + 1]];
        const Vertex& c = m->vertices[m->indices[i + 2]];
        if (glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal) < 0)
            std::swap(m->indices[i + 1], m->indices[i + 2]);
    }
    return finish(m, "box");
}

// The grid has (rings + 1) x (segments + 1) vertices: 24 segments and 16 rings give 17 rows of 25,
// or 425. Both counts are divisors below and must be at least 1.
std::shared_ptr<Mesh> Mesh::makeSphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float phi = v * kPi; // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float theta = u * 2.0f * kPi;
            // theta turns from +Z towards +X. Around the origin the unit direction is also the
            // normal, so the position is n scaled by the radius.
            const Vec3 n(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
            m->vertices.push_back({n * radius, n, {u, 1.0f - v}});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // a and b lie on the upper row, c and d right below them, so a, c, b runs
            // counter-clockwise seen from outside. Next to a pole one triangle of each cell has no
            // area, since the pole row is a single point.
            const std::uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    return finish(m, "sphere");
}

std::shared_ptr<Mesh> Mesh::makeCapsule(float radius, float height, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    // Half the length of the straight part: radius 0.5 and height 2 give 1 - 0.5 = 0.5. A height
    // under two radii gives 0, and the shape becomes a sphere of that radius.
    const float half = std::max(0.0f, height * 0.5f - radius);
    // Two hemispheres joined by a cylinder: rings rows per cap plus the seam rows.
    const int capRows = std::max(2, rings / 2);
    // Both caps contain the row at phi = pi / 2, once shifted up and once down, and the strip
    // between those two rows is the cylinder wall. With rings = 12 each cap has 7 rows, so the
    // wall lies between rows 6 and 7, counted from 0.
    std::vector<std::pair<float, float>> rows; // (phi, y offset)
    for (int r = 0; r <= capRows; ++r) rows.emplace_back(0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRows), half);
    for (int r = 0; r <= capRows; ++r)
        rows.emplace_back(0.5f * kPi + 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRows), -half);
    const float total = height;
    for (const auto& [phi, off] : rows) {
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float theta = u * 2.0f * kPi;
            const Vec3 n(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
            const Vec3 p = n * radius + Vec3(0, off, 0);
            // v follows height rather than phi. At radius 0.5 and height 2 the top gets 1 / 2 +
            // 0.5 = 1 and the upper edge of the wall 0.5 / 2 + 0.5 = 0.75. The test avoids
            // dividing by a zero height.
            m->vertices.push_back({p, n, {u, total > 0 ? p.y / total + 0.5f : 0.5f}});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r + 1 < rows.size(); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    return finish(m, "capsule");
}

std::shared_ptr<Mesh> Mesh::makeCylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    const float h = height * 0.5f;
    for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        const float theta = u * 2.0f * kPi;
        const Vec3 n(std::sin(theta), 0, std::cos(theta));
        // Vertices go in as top, bottom pairs, so column s starts at index 2 * s; the index loop
        // below relies on that.
        m->vertices.push_back({n * radius + Vec3(0, h, 0), n, {u, 1}});
        m->vertices.push_back({n * radius - Vec3(0, h, 0), n, {u, 0}});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        const std::uint32_t a = s * 2, b = a + 1, c = a + 2, d = a + 3;
        m->indices.insert(m->indices.end(), {a, b, c, c, b, d});
    }
    // The caps have vertices of their own, because a rim point needs a vertical normal here and a
    // horizontal one on the side.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? h : -h;
        const Vec3 n(0, cap == 0 ? 1.0f : -1.0f, 0);
        const auto centre = static_cast<std::uint32_t>(m->vertices.size());
        m->vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
        for (int s = 0; s <= segments; ++s) {
            const float theta = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * kPi;
            const Vec3 p(std::sin(theta) * radius, y, std::cos(theta) * radius);
            m->vertices.push_back({p, n, {0.5f + std::sin(theta) * 0.5f, 0.5f + std::cos(theta) * 0.5f}});
        }
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = centre + 1 + s, b = a + 1;
            // With theta turning from +Z to +X, centre, a, b faces up; the bottom cap needs the
            // reverse order to face down.
            if (cap == 0) m->indices.insert(m->indices.end(), {centre, a, b});
            else m->indices.insert(m->indices.end(), {centre, b, a});
        }
    }
    return finish(m, "cylinder");
}

std::shared_ptr<Mesh> Mesh::makeCone(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    const float h = height * 0.5f;
    // The side leans back by the slope, so its normals tilt up by radius / height.
    const float slope = radius / height;
    for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        const float theta = u * 2.0f * kPi;
        // The side drops by height while moving out by radius, so (height, radius) is
        // perpendicular to it in the (outward, up) plane. Divided by height that is (1, slope):
        // radius 0.5 and height 2 give 0.25. The height must not be zero.
        const Vec3 n = math::normalized(Vec3(std::sin(theta), slope, std::cos(theta)));
        // The tip is repeated for each column so that every copy carries the normal and u of its
        // own direction.
        m->vertices.push_back({{0, h, 0}, n, {u, 1}});
        m->vertices.push_back({Vec3(std::sin(theta) * radius, -h, std::cos(theta) * radius), n, {u, 0}});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        // The skipped a + 2 is the next copy of the tip, at the same place as a, so a second
        // triangle would have no area.
        const std::uint32_t a = s * 2, b = a + 1, d = a + 3;
        m->indices.insert(m->indices.end(), {a, b, d});
    }
    const Vec3 down(0, -1, 0);
    const auto centre = static_cast<std::uint32_t>(m->vertices.size());
    m->vertices.push_back({{0, -h, 0}, down, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float theta = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * kPi;
        m->vertices.push_back({Vec3(std::sin(theta) * radius, -h, std::cos(theta) * radius), down,
                               {0.5f + std::sin(theta) * 0.5f, 0.5f + std::cos(theta) * 0.5f}});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        const std::uint32_t a = centre + 1 + s, b = a + 1;
        m->indices.insert(m->indices.end(), {centre, b, a});
    }
    return finish(m, "cone");
}

std::shared_ptr<Mesh> Mesh::makeWedge(const Vec3& size) {
    // A gable: the unit box's footprint, its cross-section in XY a triangle with the ridge along
    // Z at the top. Each face has its own vertices so the slopes shade flat.
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    const Vec3 l0(-h.x, -h.y, -h.z), r0(h.x, -h.y, -h.z), t0(0, h.y, -h.z);
    const Vec3 l1(-h.x, -h.y, h.z), r1(h.x, -h.y, h.z), t1(0, h.y, h.z);
    auto tri = [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& n) {
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        m->vertices.push_back({a, n, {0, 0}});
        m->vertices.push_back({b, n, {1, 0}});
        m->vertices.push_back({c, n, {0.5f, 1}});
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2});
    };
    tri(r0, l0, t0, {0, 0, -1});
    tri(l1, r1, t1, {0, 0, 1});
    // The slope runs size.x / 2 across and size.y up, which makes (-size.y, size.x / 2) its
    // outward perpendicular; a unit wedge gets about (-0.89, 0.45). This corner order puts u up
    // the slope and v along the ridge.
    addQuad(*m, l1, t1, t0, l0, math::normalized(Vec3(-size.y, size.x * 0.5f, 0)));
    addQuad(*m, r0, t0, t1, r1, math::normalized(Vec3(size.y, size.x * 0.5f, 0)));
    addQuad(*m, l0, r0, r1, l1, {0, -1, 0});
    // Wind every triangle so its right-hand normal points out, as the box does.
    for (std::size_t i = 0; i < m->indices.size(); i += 3) {
        // A face added above may list its corners in either order, but the normal given with it
        // must point out, since this test measures against it.
        const Vertex& a = m->vertices[m->indices[i]];
        const Vertex& b = m->vertices[m->indices[i + 1]];
        const Vertex& c = m->vertices[m->indices[i + 2]];
        if (glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal) < 0)
            std::swap(m->indices[i + 1], m->indices[i + 2]);
    }
    return finish(m, "wedge");
}

std::shared_ptr<Mesh> Mesh::makePlane(float size, int subdivisions) {
    auto m = std::make_shared<Mesh>();
    // At least one cell is needed, as n divides below.
    const int n = std::max(1, subdivisions);
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(n);
            const float v = static_cast<float>(z) / static_cast<float>(n);
            m->vertices.push_back({{(u - 0.5f) * size, 0, (v - 0.5f) * size}, {0, 1, 0}, {u, v}});
        }
    const auto row = static_cast<std::uint32_t>(n + 1);
    for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(n); ++z)
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(n); ++x) {
            // a to c runs along +Z and a to b along +X, and Z x X = +Y, so a, c, b faces up. A
            // plane of one cell gets 0, 2, 1 and 1, 2, 3.
            const std::uint32_t a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    return finish(m, "plane");
}

std::shared_ptr<Mesh> Mesh::makeQuad(float size) {
    auto m = std::make_shared<Mesh>();
    const float h = size * 0.5f;
    // Faces -Z: seen from a camera looking along +Z, u runs to the right.
    addQuad(*m, {-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, -1});
    // The corners run counter-clockwise seen from +Z, against the given normal. The swaps turn 0,
    // 1, 2, 0, 2, 3 into 0, 2, 1, 0, 3, 2, which faces -Z and leaves the uvs alone.
    std::swap(m->indices[1], m->indices[2]);
    std::swap(m->indices[4], m->indices[5]);
    return finish(m, "quad");
}

std::shared_ptr<Mesh> Mesh::makeRoundedBox(const Vec3& size, float radius, int segments) {
    // A cube whose faces are gridded finely near the edges; every vertex is pulled onto the
    // rounded surface: the nearest point of the inner box plus `radius` along the way out.
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    // Held at 0 or above so that -inner does not exceed inner in the clamp below. A unit box with
    // radius 0.12 has h = 0.5 and inner = 0.38.
    const Vec3 inner = glm::max(h - Vec3(radius), Vec3(0));
    const int k = std::max(1, segments);
    // Gives k + 1 positions across each rounded margin and none between. With half 0.5, in 0.38
    // and k = 4 they are -0.5, -0.47, -0.44, -0.41, -0.38, then 0.38 up to 0.5, so the flat middle
    // is a single cell.
    auto coords = [&](float half, float in) {
        std::vector<float> c;
        for (int i = 0; i <= k; ++i) c.push_back(-half + (half - in) * static_cast<float>(i) / static_cast<float>(k));
        for (int i = 0; i <= k; ++i) c.push_back(in + (half - in) * static_cast<float>(i) / static_cast<float>(k));
        return c;
    };
    struct Face {
        int axis; // the axis the face looks along
        float sign;
    };
    const Face faces[] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, 1}, {2, -1}};
    for (const Face& f : faces) {
        // The axes are taken in cyclic order, so ua x va points along +axis. Faces with sign 1
        // wind outward at once; those with sign -1 are turned by the pass at the end.
        const int ua = (f.axis + 1) % 3, va = (f.axis + 2) % 3;
        const auto us = coords(h[ua], inner[ua]);
        const auto vs = coords(h[va], inner[va]);
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        for (float v : vs)
            for (float u : us) {
                Vec3 p(0);
                p[f.axis] = h[f.axis] * f.sign;
                p[ua] = u;
                p[va] = v;
                // In the flat middle p leaves the inner box only along the face axis, so the
                // vertex stays on the face: 0.38 + 0.12 = 0.5. At a corner n is (1, 1, 1) /
                // sqrt(3) and each coordinate becomes 0.38 + 0.12 * 0.577, about 0.449. Faces that
                // meet compute the same points along their common edge, so no gap opens.
                const Vec3 q = glm::clamp(p, -inner, inner);
                Vec3 n = p - q;
                n = glm::length(n) > 1e-6f ? glm::normalize(n) : Vec3(0);
                // With radius 0 the inner box is the whole box and p equals q, so the face
                // direction serves as the normal and the result is a sharp box.
                if (n == Vec3(0)) n[f.axis] = f.sign;
                Vertex vert;
                vert.position = q + n * radius;
                vert.normal = n;
                // Uvs come from the grid position before rounding and span 0 to 1 on each face. No
                // component of size may be zero.
                vert.uv = {(u + h[ua]) / (2 * h[ua]), (v + h[va]) / (2 * h[va])};
                if (f.sign < 0) vert.uv.x = 1 - vert.uv.x;
                m->vertices.push_back(vert);
            }
        const auto row = static_cast<std::uint32_t>(us.size());
        for (std::uint32_t y = 0; y + 1 < vs.size(); ++y)
            for (std::uint32_t x = 0; x + 1 < row; ++x) {
                const std::uint32_t a = base + y * row + x, b = a + 1, c = a + row, d = c + 1;
                m->indices.insert(m->indices.end(), {a, b, c, b, d, c});
            }
    }
    // Wind every triangle so its right-hand normal points out (faces differ in handedness).
    for (std::size_t i = 0; i < m->indices.size(); i += 3) {
        const Vertex& a = m->vertices[m->indices[i]];
        const Vertex& b = m->vertices[m->indices[i + 1]];
        const Vertex& c = m->vertices[m->indices[i + 2]];
        // The three normals differ on rounded parts, so their sum stands for the way out.
        const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(n, a.normal + b.normal + c.normal) < 0) std::swap(m->indices[i + 1], m->indices[i + 2]);
    }
    return finish(m, "roundedBox");
}

// Triangle indices must lie inside `positions`; the codec below checks this before it calls.
// Surplus normals and uvs are ignored.
std::shared_ptr<Mesh> Mesh::fromLists(const std::vector<Vec3>& positions, const std::vector<std::uint32_t>& triangles,
                                      const std::vector<Vec3>& normals, const std::vector<Vec2>& uvs) {
    auto m = std::make_shared<Mesh>();
    m->vertices.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        m->vertices[i].position = positions[i];
        if (i < uvs.size()) m->vertices[i].uv = uvs[i];
        if (i < normals.size()) m->vertices[i].normal = normals[i];
    }
    m->indices = triangles;
    // A partial list counts as none: 3 normals for 4 positions lead to all four being computed.
    // The indices must be set first, since they define the faces.
    if (normals.size() != positions.size()) m->recalculateNormals();
    return finish(m, "custom");
}

std::shared_ptr<Mesh> Mesh::makeTorus(float radius, float tube, int segments, int sides) {
    auto m = std::make_shared<Mesh>();
    // Rows go round the tube from its top outward, columns round the ring, as the sphere's do.
    for (int r = 0; r <= sides; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(sides);
        // phi falls through a full turn: v = 0.25 is the outer rim, 0.5 the bottom, 0.75 the inner
        // side. The last row repeats the first with v = 1 instead of 0.
        const float phi = 0.5f * kPi - v * 2.0f * kPi;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float theta = u * 2.0f * kPi;
            const Vec3 centre(std::sin(theta) * radius, 0, std::cos(theta) * radius);
            const Vec3 n(std::sin(theta) * std::cos(phi), std::sin(phi), std::cos(theta) * std::cos(phi));
            m->vertices.push_back({centre + n * tube, n, {u, v}});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(sides); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    return finish(m, "torus");
}

bool Mesh::isPrimitiveName(std::string_view name) {
    // Keep this list in step with the chain in primitive(); the two are separate, and this one
    // answers without building a mesh.
    static const char* names[] = {"box", "cube", "sphere", "capsule", "cylinder", "plane", "quad", "roundedBox", "torus",
                                  "cone", "wedge"};
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

std::shared_ptr<Mesh> Mesh::primitive(std::string_view name) {
    // The cache lasts until the program ends, and callers share the stored object, so editing it
    // changes the shape for each holder. "box" and "cube" are separate keys with separate meshes.
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Mesh> m;
    if (name == "box" || name == "cube") m = makeBox(Vec3(1));
    else if (name == "sphere") m = makeSphere(0.5f, 24, 16);
    else if (name == "capsule") m = makeCapsule(0.5f, 2.0f, 20, 12);
    else if (name == "cylinder") m = makeCylinder(0.5f, 2.0f, 24);
    else if (name == "plane") m = makePlane(10.0f, 1);
    else if (name == "quad") m = makeQuad(1.0f);
    else if (name == "roundedBox") m = makeRoundedBox(Vec3(1), 0.12f, 4);
    else if (name == "torus") m = makeTorus(0.38f, 0.12f, 20, 8);
    else if (name == "cone") m = makeCone(0.5f, 2.0f, 20);
    else if (name == "wedge") m = makeWedge(Vec3(1));
    if (m) cache.emplace(std::string(name), m);
    return m;
}

// For an object, `out` is assigned only after the checks, so a bad list leaves the old mesh in
// place; an unknown primitive name leaves it null.
bool FieldCodec<MeshRef>::read(MeshRef& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        out = Mesh::primitive(name);
        if (!out) return ctx.fail("unknown mesh \"" + name + "\" (box, sphere, capsule, cylinder, plane, quad, roundedBox, torus, cone, wedge)");
        return true;
    }
    if (!j.is_object()) return ctx.fail("expected a primitive name or {\"vertices\", \"triangles\"}");
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> triangles;
    for (const auto& [key, value] : j.items()) {
        auto g = ctx.at(key);
        if (key == "vertices") {
            if (!FieldCodec<std::vector<Vec3>>::read(positions, value, ctx)) return false;
        } else if (key == "normals") {
            if (!FieldCodec<std::vector<Vec3>>::read(normals, value, ctx)) return false;
        } else if (key == "uvs") {
            if (!FieldCodec<std::vector<Vec2>>::read(uvs, value, ctx)) return false;
        } else if (key == "triangles") {
            if (!value.is_array()) return ctx.fail("expected an array of vertex indices");
            for (const auto& t : value) {
                // nlohmann::json stores signed and unsigned integers as different types, so a
                // non-negative value held as signed needs the second test. 1.0 is a float and is
                // refused.
                if (!t.is_number_unsigned() && !(t.is_number_integer() && t.get<long long>() >= 0))
                    return ctx.fail("triangle indices are whole numbers from 0");
                triangles.push_back(t.get<std::uint32_t>());
            }
        } else if (key != "//") {
            return ctx.fail("unknown mesh key \"" + key + "\"");
        }
    }
    // These checks wait until the keys are all read, because "triangles" may come before
    // "vertices". An object without lists passes them and gives an empty mesh.
    if (triangles.size() % 3 != 0) return ctx.fail("triangles: the index count is not a multiple of 3");
    for (std::uint32_t t : triangles)
        if (t >= positions.size()) return ctx.fail("triangles: index " + std::to_string(t) + " is past the vertex list");
    out = Mesh::fromLists(positions, triangles, normals, uvs);
    return true;
}

} // namespace rr
