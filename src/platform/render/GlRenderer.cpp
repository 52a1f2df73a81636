/*
 * Draws a whole frame with OpenGL: for each camera, in depth order, it gathers what can be seen,
 * sorts it so that equal mesh, texture and shader sit together, and draws each such run with one
 * instanced call. render() drives this: collect() fills the item list and a matching instance
 * buffer, which the shadow and mesh passes read, while canvases and billboard particles build
 * their own vertex data. Meshes and textures are uploaded on first use and again when their
 * version changes. init() must succeed before render(), and the GL context must be current
 * throughout, up to the destructor.
 */
#include "platform/render/GlRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/GlShaders.h"
#include "platform/render/Light.h"
#include "platform/render/ChainLinkRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiMesh.h"

#include "platform/render/GlApi.h"
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace rr {

namespace {

// Side of the square shadow map in texels. The texel snapping, the normal offset and the texel
// size given to the mesh shader all derive from it.
constexpr int kShadowSize = 2048;

// What one instance sends to the mesh and depth shaders, as seven groups of four floats: the model
// matrix takes four attribute locations (3 to 6), then colour, texture scale and offset, and extra
// take 7, 8 and 9. extra holds the emission in its first three floats and the glossiness in the
// fourth, whose sign tells whether shadows are received.
struct InstanceData {
    float model[16];
    float color[4];
    float uvst[4];
    float extra[4];
};
// bindInstances() steps through the buffer by this size and finds each group at a multiple of four
// floats, so padding or a new field would shift the attributes.
static_assert(sizeof(InstanceData) == 28 * sizeof(float));

// One billboard: world position with the size in the fourth float, colour, and the angle in
// radians in spin[0]. It feeds locations 3 to 5 of the quad's vertex array.
struct ParticleInstance {
    float posSize[4];
    float color[4];
    float spin[4];
};

// Returns a shader the caller must delete, or 0 with the driver's log in `error`; a failed shader
// is deleted here.
GLuint compile(GLenum type, const std::string& src, std::string& error) {
    const GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A linked shader program with a cache of its uniform locations, filled as the passes ask for them
// by name.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    GLint u(const char* name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        const GLint loc = glGetUniformLocation(id, name);
        // A name the linked program does not use gives -1, which is cached like any other
        // location; GL ignores a uniform set at -1, so callers need no check.
        uniforms.emplace(name, loc);
        return loc;
    }
    bool build(const std::string& header, const char* vs, const char* fs, std::string& error) {
        // The header goes in front because GLSL wants the #version line before anything else in
        // the source.
        const GLuint v = compile(GL_VERTEX_SHADER, header + vs, error);
        if (!v) return false;
        const GLuint f = compile(GL_FRAGMENT_SHADER, header + fs, error);
        if (!f) return false;
        id = glCreateProgram();
        glAttachShader(id, v);
        glAttachShader(id, f);
        glLinkProgram(id);
        // Deleting an attached shader only marks it: the driver frees it once the program it is
        // attached to is deleted.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            error = std::string("shaders do not link: ") + log;
            return false;
        }
        return true;
    }
};

// The GL copy of one mesh. The cache is keyed by address, and an address can be used again after a
// mesh dies, so the weak reference tells whether the entry still belongs to the mesh asking,
// without keeping that mesh alive.
struct MeshGpu {
    std::weak_ptr<Mesh> mesh;
    std::uint32_t version = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
    // Around the vertices as uploaded (the mesh's own bounds may be stale after an edit).
    BoundingSphere sphere;
};

// The GL copy of one texture, checked by owner and version in the same way as MeshGpu.
struct TextureGpu {
    std::weak_ptr<Texture> texture;
    std::uint32_t version = 0;
    GLuint id = 0;
};

// One instanced draw: everything sharing a mesh range, texture and shader.
struct DrawItem {
    const Mesh* mesh;
    // Keeps the mesh alive until the next collect() clears the items; the plain pointer beside it
    // serves for sorting and comparing. The texture pair below works the same way.
    MeshRef meshRef;
    int subMesh;
    const Texture* texture;
    TextureRef textureRef;
    ShaderKind shader;
    bool castShadows; // and inside the shadow map's volume
    bool inView;      // inside the camera's volume
    // Distance of the object's origin along the camera's forward axis. It decides the order of
    // transparent and additive items only.
    float sortDepth;
    InstanceData data;
};

// glm keeps a matrix as four columns in a row, which is the order the four matrix attributes
// expect, so a plain copy is enough.
void setMat(float out[16], const Mat4& m) { std::memcpy(out, &m[0][0], 16 * sizeof(float)); }
void setVec(float out[4], float a, float b, float c, float d) {
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = d;
}

} // namespace

// Everything the renderer holds between frames: programs, the upload caches, GL object names and
// scratch lists. The passes rely on one another's state: one that turns depth writes or the depth
// test off turns them on again, and texture unit 0 is left active.
struct GlRenderer::Impl {
    bool gles = false;
    Program mesh, depth, sky, particle, ui, line;
    std::unordered_map<const Mesh*, MeshGpu> meshes;
    std::unordered_map<const Texture*, TextureGpu> textures;
    GLuint instanceVbo = 0;
    GLuint particleVbo = 0;
    // A vertex array with nothing in it. The sky triangle reads no buffers, but a core profile
    // still wants a vertex array bound for any draw.
    GLuint emptyVao = 0;
    GLuint uiVao = 0, uiVbo = 0, uiEbo = 0;
    GLuint lineVao = 0, lineVbo = 0;
    std::vector<DebugLine> debugLines;
    std::vector<float> lineData; // kept for its capacity
    GLuint shadowFbo = 0, shadowTex = 0;
    GLuint fontTex[2] = {0, 0};
    // The atlas version last uploaded for each font; fontTexture() uploads again when the font's
    // own number differs.
    std::uint32_t fontVersion[2] = {0, 0};
    std::vector<DrawItem> items;
    std::vector<Canvas*> canvases; // of the frame being drawn, kept for its capacity
    std::vector<InstanceData> instances;
    std::vector<ParticleInstance> particleData;
    UiMeshBuilder uiBuilder;
    std::vector<float> uiVertexData;
    // Set for each camera that has shadows. shadowPass() draws through it and meshPass() looks
    // shadows up through it, so both must see the same value.
    Mat4 lightViewProj{1};
    bool shadowsOn = false;
    int width = 0, height = 0;
    bool drewFrame = false;
    // Points at the owner's counters, which render() resets in place, so the pointer stays good
    // from frame to frame.
    RenderStats* stats = nullptr;

    // --- resources ---------------------------------------------------------------------------
    MeshGpu& meshGpu(const MeshRef& m) {
        MeshGpu& g = meshes[m.get()];
        // Three things make an entry current: it has GL objects, it belongs to this very mesh, and
        // the version matches. Otherwise the data is uploaded again into the same GL objects,
        // which also serves a new mesh at a reused address.
        if (g.vao && g.mesh.lock() == m && g.version == m->version()) return g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
        }
        g.mesh = m;
        g.version = m->version();
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices.size() * sizeof(Vertex)), m->vertices.data(), GL_STATIC_DRAW);
        // The element buffer binding is stored in the vertex array, so this has to come after
        // binding the vertex array; drawRuns() then binds only the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * sizeof(std::uint32_t)), m->indices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
        // Starts inside out, so a mesh without vertices keeps lo above hi; around() turns that
        // into the negative radius which the frustum test rejects.
        Vec3 lo(kInfinity), hi(-kInfinity);
        for (const Vertex& v : m->vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        g.sphere = BoundingSphere::around(lo, hi);
        return g;
    }

    // Returns the GL texture for `t`, uploading it when it is new or changed. An upload binds it
    // to the active texture unit, so callers select the unit first.
    GLuint textureGpu(const TextureRef& t) {
        TextureGpu& g = textures[t.get()];
        if (g.id && g.texture.lock() == t && g.version == t->version()) return g.id;
        if (!g.id) glGenTextures(1, &g.id);
        g.texture = t;
        g.version = t->version();
        glBindTexture(GL_TEXTURE_2D, g.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels.data());
        // Smooth textures sample the mipmaps; pixel-art ones read the image itself.
        int levels = 0;
        if (t->smooth) {
            const auto& mipmaps = t->mipmaps();
            for (const auto& level : mipmaps) {
                // The image itself is level 0, so the first entry of mipmaps() becomes level 1.
                ++levels;
                glTexImage2D(GL_TEXTURE_2D, levels, GL_RGBA8, mipmapSize(t->width, levels), mipmapSize(t->height, levels), 0,
                             GL_RGBA, GL_UNSIGNED_BYTE, level.data());
            }
        }
        // Tells GL where the chain ends. Without it a mipmapped filter would wait for levels that
        // were never given and treat the texture as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t->smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->smooth ? GL_LINEAR : GL_NEAREST);
        const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        return g.id;
    }

    GLuint fontTexture(int i) {
        Font* f = Font::get(i == 0 ? FontStyle::Normal : FontStyle::Bold);
        // Without the font its sampler still gets a valid texture, the shared white one.
        if (!f) return textureGpu(Texture::white());
        if (!fontTex[i]) glGenTextures(1, &fontTex[i]);
        if (fontVersion[i] != f->atlasVersion()) {
            fontVersion[i] = f->atlasVersion();
            glBindTexture(GL_TEXTURE_2D, fontTex[i]);
            // The atlas has one byte per pixel and no padding between rows. GL's default of 4
            // would round each row up to a multiple of four bytes, so it is lowered for this
            // upload and put back for the others.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, f->atlas().data());
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        return fontTex[i];
    }

    // Points the instance attributes (locations 3..9) at `offset` in the instance buffer.
    void bindInstances(std::size_t first) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const auto base = static_cast<std::uintptr_t>(first * sizeof(InstanceData));
        for (int i = 0; i < 7; ++i) {
            glEnableVertexAttribArray(static_cast<GLuint>(3 + i));
            glVertexAttribPointer(static_cast<GLuint>(3 + i), 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  reinterpret_cast<void*>(base + static_cast<std::uintptr_t>(i) * 4 * sizeof(float)));
            // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
            glVertexAttribDivisor(static_cast<GLuint>(3 + i), 1);
        }
    }

    // --- scene collection ----------------------------------------------------------------------
    // The camera's items and the shadow casters, each marked with where it is seen; what neither
    // the camera nor the shadow map (`shadowVolume`, null without shadows) can see is left out.
    void collect(const Camera& cam, const Frustum& view, const Frustum* shadowVolume) {
        items.clear();
        // Keeps `it` when the camera or the shadow map sees it.
        const auto place = [&](DrawItem& it, const Mat4& model) {
            // Asking for the sphere uploads the mesh when needed, so even a mesh that is then left
            // out has its GL copy. The sphere comes from the uploaded vertices, moved by the same
            // matrix the instance is drawn with.
            const BoundingSphere s = meshGpu(it.meshRef).sphere.transformed(model);
            it.inView = view.mayContain(s);
            it.castShadows = it.castShadows && shadowVolume && shadowVolume->mayContain(s);
            return it.inView || it.castShadows;
        };
        RenderWorld& world = RenderWorld::get();
        const Vec3 camPos = cam.transform()->position();
        const Vec3 camFwd = cam.transform()->forward();
        for (MeshRenderer* r : world.renderers.items()) {
            if (!r->mesh || r->materials.empty()) continue;
            if (!cam.cullingMask.contains(r->gameObject()->layer)) continue;
            const Mat4 m = r->transform()->displayMatrix();
            // The fourth column of the matrix is the object's position. One depth serves all its
            // materials: a camera at the origin looking along +Z sees an object at (3, 0, 10) at
            // depth 10.
            const float depth = glm::dot(Vec3(m[3]) - camPos, camFwd);
            for (std::size_t i = 0; i < r->materials.size(); ++i) {
                const Material* mat = r->materials[i].get();
                if (!mat) continue;
                DrawItem it;
                it.mesh = r->mesh.get();
                it.meshRef = r->mesh;
                // Material i draws submesh i, and spare materials fall on the last submesh: three
                // materials on a mesh with two submeshes draw 0, 1 and 1. An empty material slot
                // draws nothing, but still counts in the numbering.
                it.subMesh = std::min(static_cast<int>(i), r->mesh->subMeshCount() - 1);
                // Materials without a texture share the white one, so they can also share a run.
                it.textureRef = mat->mainTexture ? mat->mainTexture : Texture::white();
                it.texture = it.textureRef.get();
                it.shader = mat->shader;
                // Transparent materials cast no shadow, whatever the renderer's own switch says.
                // place() narrows this further to what lies in the shadow map's volume.
                it.castShadows = r->castShadows && !mat->isTransparent();
                it.sortDepth = depth;
                setMat(it.data.model, m);
                const Color c(mat->color.r * mat->tintColor.r, mat->color.g * mat->tintColor.g, mat->color.b * mat->tintColor.b,
                              mat->color.a * mat->tintColor.a);
                setVec(it.data.color, c.r, c.g, c.b, c.a);
                setVec(it.data.uvst, mat->mainTextureScale.x, mat->mainTextureScale.y, mat->mainTextureOffset.x,
                       mat->mainTextureOffset.y);
                // The sign of the glossiness carries receiveShadows, so the value is kept above
                // zero: a glossiness of 0 becomes 0.001 or -0.001, where a plain 0 could not tell
                // the two apart.
                const float gloss = std::max(0.001f, mat->glossiness);
                // The alpha of the emission acts as its strength and is multiplied in here: red
                // 0.8 at alpha 0.5 is sent as 0.4.
                setVec(it.data.extra, mat->emission.r * mat->emission.a, mat->emission.g * mat->emission.a,
                       mat->emission.b * mat->emission.a, r->receiveShadows ? gloss : -gloss);
                if (place(it, m)) items.push_back(std::move(it));
            }
        }
        // Chains: one lit instance per link, along their ropes.
        for (ChainLinkRenderer* chain : world.chains.items()) {
            if (!cam.cullingMask.contains(chain->gameObject()->layer)) continue;
            const int segments = chain->segmentCount();
            for (int k = 0; k < segments; ++k) {
                int which = 0;
                Mat4 m(1);
                // Segments too short to give a direction have no link, so a collapsed stretch of
                // rope leaves a gap rather than a broken matrix.
                if (!chain->linkAt(k, which, m)) continue;
                const ChainLink& link = chain->linkTemplates[static_cast<std::size_t>(which)];
                const Material* mat = link.material.get();
                if (!link.mesh || !mat) continue;
                DrawItem it;
                it.mesh = link.mesh.get();
                it.meshRef = link.mesh;
                it.subMesh = 0;
                it.textureRef = mat->mainTexture ? mat->mainTexture : Texture::white();
                it.texture = it.textureRef.get();
                it.shader = mat->shader;
                it.castShadows = chain->castShadows && !mat->isTransparent();
                it.sortDepth = glm::dot(Vec3(m[3]) - camPos, camFwd);
                setMat(it.data.model, m);
                const Color c(mat->color.r * mat->tintColor.r, mat->color.g * mat->tintColor.g, mat->color.b * mat->tintColor.b,
                              mat->color.a * mat->tintColor.a);
                setVec(it.data.color, c.r, c.g, c.b, c.a);
                setVec(it.data.uvst, mat->mainTextureScale.x, mat->mainTextureScale.y, mat->mainTextureOffset.x,
                       mat->mainTextureOffset.y);
                // A chain has no switch for receiving shadows: the glossiness stays positive, so
                // its links do receive them.
                setVec(it.data.extra, mat->emission.r * mat->emission.a, mat->emission.g * mat->emission.a,
                       mat->emission.b * mat->emission.a, std::max(0.001f, mat->glossiness));
                if (place(it, m)) items.push_back(std::move(it));
            }
        }
        // Mesh particles join the lit instances (confetti, debris).
        for (ParticleSystem* ps : world.particles.items()) {
            if (ps->renderMode != ParticleRender::Mesh || ps->particleCount() == 0) continue;
            if (!cam.cullingMask.contains(ps->gameObject()->layer)) continue;
            // Mesh particles without a mesh of their own are drawn as boxes.
            MeshRef pm = ps->mesh ? ps->mesh : Mesh::primitive("box");
            // Particles in local space move with their object; the others already have world
            // positions, so the identity leaves them alone.
            const Mat4 space = ps->localSpace ? ps->transform()->localToWorldMatrix() : Mat4(1);
            for (const ParticleSystem::Particle& p : ps->particles()) {
                DrawItem it;
                it.mesh = pm.get();
                it.meshRef = pm;
                it.subMesh = 0;
                it.textureRef = ps->material && ps->material->mainTexture ? ps->material->mainTexture : Texture::white();
                it.texture = it.textureRef.get();
                it.shader = ps->material ? ps->material->shader : ShaderKind::Lit;
                it.castShadows = false;
                it.sortDepth = 0;
                // Read from the right: the particle is scaled to its size, turned about its own
                // axis, moved to its position and last taken into the world. Rotating after the
                // move would swing it around the origin instead.
                const Mat4 m = space * glm::translate(Mat4(1), p.position) * glm::rotate(Mat4(1), p.angle * kDeg2Rad, p.rotationAxis) *
                               glm::scale(Mat4(1), Vec3(ps->sizeOf(p)));
                setMat(it.data.model, m);
                const Color c = ps->colorOf(p);
                setVec(it.data.color, c.r, c.g, c.b, c.a);
                setVec(it.data.uvst, 1, 1, 0, 0);
                // No emission, glossiness 0.3, and the minus sign for not receiving shadows.
                setVec(it.data.extra, 0, 0, 0, -0.3f);
                if (place(it, m)) items.push_back(std::move(it));
            }
        }
        // Opaque first, grouped so equal keys sit together; transparent back to front. Within a
        // key the casters seen only by the shadow map come first, then those the camera sees too,
        // then what the camera alone sees: each pass then draws a key in one run.
        const auto seen = [](const DrawItem& it) { return it.inView ? (it.castShadows ? 1 : 2) : 0; };
        // Comparing pointers only brings equal meshes and textures together; which comes first
        // means nothing and may differ between runs of the program. Being stable, the sort keeps
        // the order of collection for items that tie.
        std::stable_sort(items.begin(), items.end(), [&seen](const DrawItem& a, const DrawItem& b) {
            const bool ta = a.shader == ShaderKind::Transparent || a.shader == ShaderKind::Additive;
            const bool tb = b.shader == ShaderKind::Transparent || b.shader == ShaderKind::Additive;
            if (ta != tb) return !ta;
            if (ta) return a.sortDepth > b.sortDepth;
            if (a.shader != b.shader) return a.shader < b.shader;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
            if (a.texture != b.texture) return a.texture < b.texture;
            // Take one key with items marked 0, 1 and 2: the shadow pass draws the first two in
            // one call and the opaque pass the last two. Any other order could split one of them.
            return seen(a) < seen(b);
        });
        // Instance i must describe items[i], since drawRuns() uses the item's index as its place
        // in the buffer. It is filled after the sort for that reason, and the items must not be
        // reordered until the next collect().
        instances.clear();
        instances.reserve(items.size());
        for (const DrawItem& it : items) instances.push_back(it.data);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // Replaces the whole buffer for each camera. Draws already issued for an earlier camera
        // still use the contents they were issued with.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)), instances.data(),
                     GL_STREAM_DRAW);
    }

    // Draws items[begin, end) in runs of equal keys; `filter` picks which items count.
    template <class Filter, class Setup>
    void drawRuns(std::size_t begin, std::size_t end, Filter filter, Setup setup) {
        std::size_t i = begin;
        while (i < end) {
            if (!filter(items[i])) {
                ++i;
                continue;
            }
            std::size_t j = i + 1;
            // A run grows while the key stays equal and the filter accepts: items A A B give two
            // calls, of two instances and of one. Transparent and additive items never share a
            // call, so each is drawn alone in its back-to-front place. An item the filter refuses
            // ends the run, because instances have to be neighbours in the buffer.
            while (j < end && filter(items[j]) && items[j].mesh == items[i].mesh && items[j].subMesh == items[i].subMesh &&
                   items[j].texture == items[i].texture && items[j].shader == items[i].shader &&
                   !(items[i].shader == ShaderKind::Transparent || items[i].shader == ShaderKind::Additive))
                ++j;
            const DrawItem& it = items[i];
            MeshGpu& g = meshGpu(it.meshRef);
            glBindVertexArray(g.vao);
            // Has to follow the binding of the vertex array, which stores these pointers, and is
            // repeated for each run because runs of one mesh start at different places.
            bindInstances(i);
            setup(it);
            const Mesh::SubMesh sm = it.mesh->subMesh(it.subMesh);
            // The index offset is in bytes: a submesh whose first index is 36 starts at byte 144.
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(static_cast<std::uintptr_t>(sm.firstIndex) * sizeof(std::uint32_t)),
                                    static_cast<GLsizei>(j - i));
            stats->drawCalls++;
            stats->batches++;
            // Counted per pass, so an object that is both seen and casts a shadow adds two.
            stats->instances += static_cast<int>(j - i);
            i = j;
        }
    }

    // --- passes --------------------------------------------------------------------------------
    // The sun's view-projection for the shadow map around what `cam` looks at.
    Mat4 sunViewProjection(const Camera& cam, const Light& sun) const {
        const RenderSettings& rs = RenderSettings::current();
        // The shadow volume is a box around a point ahead of the camera. With a shadow distance of
        // 40 its centre lies 18 units ahead and its half width is 24, so along a view at right
        // angles to the light it reaches from 6 units behind the camera to 42 in front.
        const Vec3 lightDir = math::normalized(sun.transform()->forward());
        const float radius = rs.shadowDistance * 0.6f;
        const Vec3 centre = cam.transform()->position() + cam.transform()->forward() * (rs.shadowDistance * 0.45f);
        // lookAt cannot build its axes when the up vector runs along the view direction, so a
        // light pointing almost straight up or down takes world Z instead.
        const Vec3 up = std::fabs(lightDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        // The eye stands two radii back against the light and the far plane is four radii away, so
        // casters up to two radii from the centre towards the sun still land in the map.
        const Mat4 view = glm::lookAt(centre - lightDir * radius * 2.0f, centre, up);
        Mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.1f, radius * 4.0f);
        // Snap to whole texels so shadows do not shimmer as the camera moves.
        Vec4 o = proj * view * Vec4(0, 0, 0, 1);
        const float half = kShadowSize * 0.5f;
        // The projected world origin serves as a fixed mark. Clip coordinates run from -1 to 1, so
        // half the map size turns them into texels: an origin at texel 100.3 is moved by -0.3
        // texel, which is -0.3 / 1024 in clip space.
        const Vec2 texel = Vec2(o) * half;
        const Vec2 off = (glm::round(texel) - texel) / half;
        // An orthographic projection leaves w at 1, so adding to its translation column shifts the
        // whole map by exactly that much.
        proj[3][0] += off.x;
        proj[3][1] += off.y;
        return proj * view;
    }

    // Draws the shadow casters into the map seen through `lightViewProj`.
    void shadowPass() {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, kShadowSize, kShadowSize);
        // Clearing obeys the depth mask, so depth writes must be on here, as the other passes
        // leave them.
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth slightly away from the light, more on steep slopes, so lit
        // surfaces do not shadow themselves. It is switched off again below because it would shift
        // the camera's depths as well.
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(depth.id);
        glUniformMatrix4fv(depth.u("uViewProj"), 1, GL_FALSE, &lightViewProj[0][0]);
        // Transparent items never have castShadows set, so only opaque ones reach the map. No
        // material state is needed, hence the empty setup.
        drawRuns(0, items.size(), [](const DrawItem& it) { return it.castShadows; }, [](const DrawItem&) {});
        glDisable(GL_POLYGON_OFFSET_FILL);
        // The later passes draw to the window and set neither its framebuffer nor its viewport, so
        // both are put back here.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }

    // Draws the items in the camera's view: the opaque ones on the first call, the transparent and
    // additive ones on the second. Both use the item list and instance buffer of the last
    // collect(), and the sort has kept the two groups apart.
    void meshPass(const Camera& cam, bool transparent) {
        const RenderSettings& rs = RenderSettings::current();
        const Light* sun = Light::sun();
        const Mat4 vp = cam.viewProjectionMatrix();
        glUseProgram(mesh.id);
        glUniformMatrix4fv(mesh.u("uViewProj"), 1, GL_FALSE, &vp[0][0]);
        glUniformMatrix4fv(mesh.u("uLightViewProj"), 1, GL_FALSE, &lightViewProj[0][0]);
        // One and a half shadow texels in world units. The map is 2 * 0.6 * shadowDistance wide,
        // so a distance of 40 gives 48 / 2048 * 1.5, about 0.035. The 0.6 must stay equal to the
        // one in sunViewProjection().
        glUniform1f(mesh.u("uNormalOffset"), rs.shadowDistance * 0.6f * 2.0f / kShadowSize * 1.5f);
        glUniform1i(mesh.u("uShadows"), shadowsOn ? 1 : 0);
        glUniform1f(mesh.u("uShadowTexel"), 1.0f / kShadowSize);
        glUniform1f(mesh.u("uShadowStrength"), sun ? sun->shadowStrength : 0.0f);
        // Without a sun the light is black and only its direction needs a value; a fixed one gives
        // the shader a proper unit vector.
        const Vec3 ld = sun ? math::normalized(sun->transform()->forward()) : math::normalized(Vec3(0.3f, -1, 0.4f));
        const Color lc = sun ? sun->color : Color::black();
        const float li = sun ? sun->intensity : 0.0f;
        glUniform3f(mesh.u("uLightDir"), ld.x, ld.y, ld.z);
        glUniform3f(mesh.u("uLightColor"), lc.r * li, lc.g * li, lc.b * li);
        glUniform3f(mesh.u("uSkyAmbient"), rs.ambientSky.r, rs.ambientSky.g, rs.ambientSky.b);
        glUniform3f(mesh.u("uGroundAmbient"), rs.ambientGround.r, rs.ambientGround.g, rs.ambientGround.b);
        const Vec3 cp = cam.transform()->position();
        glUniform3f(mesh.u("uCameraPos"), cp.x, cp.y, cp.z);
        glUniform3f(mesh.u("uFogColor"), rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
        glUniform3f(mesh.u("uFog"), rs.fogStart, rs.fogEnd, rs.fog ? 1.0f : 0.0f);
        glUniform1i(mesh.u("uTex"), 0);
        glUniform1i(mesh.u("uShadow"), 1);
        // Bound anew in every call because canvasPass() puts a font texture on unit 1. Unit 0 is
        // made active again afterwards, since the per-run texture binding below acts on the active
        // unit.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glActiveTexture(GL_TEXTURE0);
        if (transparent) {
            glEnable(GL_BLEND);
            // Transparent surfaces are still hidden by opaque ones in front, but write no depth,
            // so they do not cut out what is blended later.
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        ShaderKind lastShader = ShaderKind::Lit;
        bool first = true;
        drawRuns(0, items.size(),
                 [transparent](const DrawItem& it) {
                     const bool t = it.shader == ShaderKind::Transparent || it.shader == ShaderKind::Additive;
                     return it.inView && t == transparent;
                 },
                 [&](const DrawItem& it) {
                     // The uniform and the blend mode are set only when the shader kind changes.
                     // The first run needs its own flag because lastShader starts as Lit, which
                     // may be the real kind of that run.
                     if (first || it.shader != lastShader) {
                         glUniform1i(mesh.u("uLit"), it.shader == ShaderKind::Lit || it.shader == ShaderKind::Transparent ? 1 : 0);
                         if (it.shader == ShaderKind::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                         else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                         lastShader = it.shader;
                         first = false;
                     }
                     glBindTexture(GL_TEXTURE_2D, textureGpu(it.textureRef));
                 });
        // Needed after the transparent call: a depth clear for the next camera would do nothing
        // with the mask off.
        glDepthMask(GL_TRUE);
    }

    void skyPass(const Camera& cam) {
        const RenderSettings& rs = RenderSettings::current();
        // The inverse leads from clip space back to the world, so the sky can follow the camera's
        // view without any geometry of its own.
        const Mat4 inv = glm::inverse(cam.viewProjectionMatrix());
        glUseProgram(sky.id);
        glUniformMatrix4fv(sky.u("uInvViewProj"), 1, GL_FALSE, &inv[0][0]);
        glUniform3f(sky.u("uTop"), rs.skyTop.r, rs.skyTop.g, rs.skyTop.b);
        glUniform3f(sky.u("uHorizon"), rs.skyHorizon.r, rs.skyHorizon.g, rs.skyHorizon.b);
        glDepthMask(GL_FALSE);
        // The sky neither tests nor writes depth, so everything drawn after it lands in front,
        // however far away it is.
        glDisable(GL_DEPTH_TEST);
        glBindVertexArray(emptyVao);
        // One triangle, three vertices and no vertex buffer.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats->drawCalls++;
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }

    // The debug view: every line on top of the scene (no depth test), so hidden colliders show.
    void linePass(const Camera& cam) {
        if (debugLines.empty()) return;
        const Mat4 vp = cam.viewProjectionMatrix();
        glUseProgram(line.id);
        glUniformMatrix4fv(line.u("uViewProj"), 1, GL_FALSE, &vp[0][0]);
        glBindVertexArray(lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
        // Each DebugLine is two vertices of position and colour, laid out as the struct is.
        std::vector<float>& data = lineData;
        data.clear();
        for (const DebugLine& l : debugLines) {
            data.insert(data.end(), l.from, l.from + 3);
            data.insert(data.end(), l.color, l.color + 4);
            data.insert(data.end(), l.to, l.to + 3);
            data.insert(data.end(), l.color, l.color + 4);
        }
        // Each line adds 14 floats, seven per vertex, which matches the stride of 7 floats set up
        // in init(); 100 lines make 200 vertices.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(debugLines.size() * 2));
        stats->drawCalls++;
        glEnable(GL_DEPTH_TEST);
        glBindVertexArray(0);
    }

    // Draws the billboard systems, one instanced call per system, with the camera's right and up
    // axes given to the shader so that the quads can face the viewer. It runs after the opaque
    // meshes so their depth hides particles behind them. Particles are not sorted: they blend in
    // the order of their system's list.
    void particlePass(const Camera& cam) {
        RenderWorld& world = RenderWorld::get();
        const Mat4 vp = cam.viewProjectionMatrix();
        const Vec3 right = cam.transform()->right(), up = cam.transform()->up();
        const SpriteRef soft = SpriteSet::get("soft");
        const MeshRef quad = Mesh::primitive("quad");
        MeshGpu& g = meshGpu(quad);
        glUseProgram(particle.id);
        glUniformMatrix4fv(particle.u("uViewProj"), 1, GL_FALSE, &vp[0][0]);
        glUniform3f(particle.u("uRight"), right.x, right.y, right.z);
        glUniform3f(particle.u("uUp"), up.x, up.y, up.z);
        glUniform1i(particle.u("uTex"), 0);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        for (ParticleSystem* ps : world.particles.items()) {
            if (ps->renderMode != ParticleRender::Billboard || ps->particleCount() == 0) continue;
            if (!cam.cullingMask.contains(ps->gameObject()->layer)) continue;
            particleData.clear();
            const Mat4 space = ps->localSpace ? ps->transform()->localToWorldMatrix() : Mat4(1);
            for (const ParticleSystem::Particle& p : ps->particles()) {
                ParticleInstance pi;
                // Positions are brought into the world here, while the size is passed on as it is,
                // so a scaled object spreads its local particles out without enlarging them.
                const Vec3 w = Vec3(space * Vec4(p.position, 1));
                setVec(pi.posSize, w.x, w.y, w.z, ps->sizeOf(p));
                const Color c = ps->colorOf(p);
                setVec(pi.color, c.r, c.g, c.b, c.a);
                setVec(pi.spin, p.angle * kDeg2Rad, 0, 0, 0);
                particleData.push_back(pi);
            }
            const bool additive = ps->material && ps->material->shader == ShaderKind::Additive;
            // Both modes take the source colour as already multiplied by its alpha. Additive adds
            // it to the background; the other mode first dims the background by the alpha.
            if (additive) glBlendFunc(GL_ONE, GL_ONE);
            else glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            if (ps->material && ps->material->mainTexture) {
                glBindTexture(GL_TEXTURE_2D, textureGpu(ps->material->mainTexture));
                glUniform4f(particle.u("uUvRect"), 0, 0, 1, 1);
            } else {
                glBindTexture(GL_TEXTURE_2D, textureGpu(SpriteSet::atlas()));
                // Without a texture of its own the system uses the "soft" sprite, so the quad is
                // limited to that sprite's rectangle in the shared atlas.
                glUniform4f(particle.u("uUvRect"), soft->uvMin.x, soft->uvMin.y, soft->uvMax.x, soft->uvMax.y);
            }
            // The quad's vertex array is bound before the attributes are set, since it is what
            // remembers them.
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
            // Replaced for each system, so one buffer and one scratch list serve them all.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(ParticleInstance)), particleData.data(),
                         GL_STREAM_DRAW);
            for (int i = 0; i < 3; ++i) {
                glEnableVertexAttribArray(static_cast<GLuint>(3 + i));
                glVertexAttribPointer(static_cast<GLuint>(3 + i), 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                                      reinterpret_cast<void*>(static_cast<std::uintptr_t>(i) * 4 * sizeof(float)));
                glVertexAttribDivisor(static_cast<GLuint>(3 + i), 1);
            }
            // A mesh draw of the same quad leaves locations 3 to 9 reading the instance buffer.
            // Particles set only 3 to 5, so the other four are switched off; otherwise a system
            // with more particles than there are instances would read past that buffer's end.
            // bindInstances() switches them on again.
            for (int i = 6; i < 10; ++i) glDisableVertexAttribArray(static_cast<GLuint>(i));
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(quad->indices.size()), GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(particleData.size()));
            stats->drawCalls++;
        }
        glDepthMask(GL_TRUE);
    }

    // Draws one canvas in a single call, which is possible because the sprite atlas and both fonts
    // are bound at once and each vertex carries a kind. `depthTest` is true for canvases drawn
    // within a camera, which the scene can hide, and false for those laid over the finished
    // picture.
    void canvasPass(Canvas& canvas, bool depthTest) {
        uiBuilder.clear();
        // Comes before the font textures are looked up below: should building the mesh change a
        // font's atlas, the new version is uploaded before the draw.
        canvas.buildMesh(uiBuilder);
        if (uiBuilder.indices.empty()) return;
        uiVertexData.clear();
        // Ten floats per vertex: position 2, uv 2, colour 4, kind and threshold. Order and number
        // must match the attribute layout that init() gives uiVao.
        uiVertexData.reserve(uiBuilder.vertices.size() * 10);
        for (const UiVertex& v : uiBuilder.vertices)
            uiVertexData.insert(uiVertexData.end(),
                                {v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a, v.kind, v.threshold});
        const Mat4 mvp = canvas.canvasToClip();
        glUseProgram(ui.id);
        glUniformMatrix4fv(ui.u("uMvp"), 1, GL_FALSE, &mvp[0][0]);
        glUniform1i(ui.u("uAtlas"), 0);
        glUniform1i(ui.u("uFontRegular"), 1);
        glUniform1i(ui.u("uFontBold"), 2);
        // Each unit is made active before its texture is fetched, because an upload inside
        // textureGpu() or fontTexture() binds to the active unit. Unit 0 is left active at the end
        // for the passes that follow.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textureGpu(SpriteSet::atlas()));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, fontTexture(0));
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, fontTexture(1));
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_BLEND);
        // The colour is taken as already multiplied by its alpha.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (depthTest) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
        // Canvas parts lie over one another in mesh order, so they write no depth that could hide
        // a later part or canvas.
        glDepthMask(GL_FALSE);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertexData.size() * sizeof(float)), uiVertexData.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiBuilder.indices.size() * sizeof(std::uint32_t)),
                     uiBuilder.indices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(uiBuilder.indices.size()), GL_UNSIGNED_INT, nullptr);
        stats->drawCalls++;
        stats->uiVertices += static_cast<int>(uiBuilder.vertices.size());
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
    }
};

// Makes no GL call, so a renderer can be built before its context is ready; GL objects start with
// init().
GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) { impl_->stats = &stats_; }

// Frees the GL objects, so the context must still be current; Presentation::stop() drops the
// renderer before it closes the window for this reason.
GlRenderer::~GlRenderer() {
    Impl& d = *impl_;
    if (!d.instanceVbo) return; // never initialised (or no context)
    for (auto& [m, g] : d.meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
    }
    for (auto& [t, g] : d.textures) glDeleteTextures(1, &g.id);
    // A font that was never used still has the name 0, which GL skips when deleting.
    glDeleteTextures(2, d.fontTex);
    glDeleteBuffers(1, &d.instanceVbo);
    glDeleteBuffers(1, &d.particleVbo);
    glDeleteBuffers(1, &d.uiVbo);
    glDeleteBuffers(1, &d.uiEbo);
    glDeleteVertexArrays(1, &d.uiVao);
    glDeleteVertexArrays(1, &d.emptyVao);
    glDeleteFramebuffers(1, &d.shadowFbo);
    glDeleteTextures(1, &d.shadowTex);
    glDeleteVertexArrays(1, &d.lineVao);
    glDeleteBuffers(1, &d.lineVbo);
    for (Program* p : {&d.mesh, &d.depth, &d.sky, &d.particle, &d.ui, &d.line})
        if (p->id) glDeleteProgram(p->id);
}

// Builds the programs and the buffers whose layout never changes, then the shadow map. On failure
// it returns false with the reason in `error`, and the renderer is not fit for drawing. The
// context must be current, and `gles` must match its kind because it picks the shader header.
bool GlRenderer::init(bool gles, std::string& error) {
    Impl& d = *impl_;
    d.gles = gles;
    // GLSL ES has no default precision for floats in fragment shaders, nor for shadow samplers, so
    // the header declares both; desktop GLSL needs neither.
    const std::string header = gles ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                                    : "#version 330 core\n";
    // Stops at the first program that fails, so `error` holds that program's message.
    if (!d.mesh.build(header, shaders::kMeshVertex, shaders::kMeshFragment, error) ||
        !d.depth.build(header, shaders::kDepthVertex, shaders::kDepthFragment, error) ||
        !d.sky.build(header, shaders::kSkyVertex, shaders::kSkyFragment, error) ||
        !d.particle.build(header, shaders::kParticleVertex, shaders::kParticleFragment, error) ||
        !d.ui.build(header, shaders::kUiVertex, shaders::kUiFragment, error) ||
        !d.line.build(header, shaders::kLineVertex, shaders::kLineFragment, error))
        return false;
    glGenVertexArrays(1, &d.lineVao);
    glGenBuffers(1, &d.lineVbo);
    glBindVertexArray(d.lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.lineVbo);
    glEnableVertexAttribArray(0);
    // A line vertex is 28 bytes: position at 0 and colour at 12, as linePass() writes them.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    glGenBuffers(1, &d.instanceVbo);
    glGenBuffers(1, &d.particleVbo);
    glGenVertexArrays(1, &d.emptyVao);

    glGenVertexArrays(1, &d.uiVao);
    glGenBuffers(1, &d.uiVbo);
    glGenBuffers(1, &d.uiEbo);
    glBindVertexArray(d.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.uiEbo);
    // A canvas vertex is 40 bytes: position at 0, uv at 8, colour at 16, and kind with threshold
    // at 32 as one pair.
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glBindVertexArray(0);

    glGenTextures(1, &d.shadowTex);
    glBindTexture(GL_TEXTURE_2D, d.shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of comparing a given depth with the stored one instead of
    // the depth itself, as a shadow sampler requires. With the linear filter the driver may blend
    // neighbouring results, which softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &d.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, d.shadowTex, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has depth only, so drawing and reading of colour are switched off. The
    // plural call is used because GLES has no glDrawBuffer.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }
    log::info("renderer: {} ({})", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

// Draws one frame into the window's back buffer without showing it. Cameras draw one over another,
// each running its passes in a fixed order, and the screen canvases go on top of them all.
void GlRenderer::render(int width, int height) {
    Impl& d = *impl_;
    stats_ = RenderStats{};
    d.width = width;
    d.height = height;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE); // two-sided, so mirrored (negatively scaled) objects still draw
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClearColor(0.1f, 0.1f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Without a runtime there is no scene to ask for: the window is cleared but does not count as
    // a drawn frame for readPixels().
    if (!Runtime::exists()) return;
    EventSystem::layoutAll();
    // Sorted as a copy, so the shared camera list keeps its own order.
    std::vector<Camera*> cams = Camera::allCameras();
    std::sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        // Cameras of equal depth go by handle. The list has no fixed order and std::sort may swap
        // equals, so without this two overlapping cameras could trade places between frames.
        return a->handleIndex() < b->handleIndex();
    });
    std::vector<Canvas*>& canvases = d.canvases;
    EventSystem::canvasesInDrawOrder(canvases);
    const Light* sun = Light::sun();
    for (Camera* cam : cams) {
        stats_.cameras++;
        switch (cam->clearFlags) {
        case CameraClearFlags::Skybox:
            // The sky covers every pixel, so only the depth of earlier cameras has to go.
            glClear(GL_DEPTH_BUFFER_BIT);
            d.skyPass(*cam);
            break;
        case CameraClearFlags::SolidColor:
            glClearColor(cam->clearColor.r, cam->clearColor.g, cam->clearColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        // Keeps the depth as well, so what earlier cameras drew can still hide this camera's
        // objects.
        case CameraClearFlags::Nothing: break;
        }
        d.shadowsOn = sun && sun->shadows != LightShadows::None && sun->shadowStrength > 0;
        // Worked out per camera because the shadow map follows the view. It has to precede
        // collect(), which drops casters outside this volume, and the shadow pass that draws
        // through it.
        if (d.shadowsOn) d.lightViewProj = d.sunViewProjection(*cam, *sun);
        // With shadows off this matrix is left over from before, so the volume is built but not
        // passed on.
        const Frustum shadowVolume = Frustum::fromViewProjection(d.lightViewProj);
        d.collect(*cam, Frustum::fromViewProjection(cam->viewProjectionMatrix()), d.shadowsOn ? &shadowVolume : nullptr);
        if (d.shadowsOn) d.shadowPass();
        d.meshPass(*cam, false);
        // Canvases in the scene come after the opaque meshes, whose depth can hide them, and
        // before the transparent ones. A world-space canvas is drawn by the main camera alone,
        // others by the camera they name.
        for (Canvas* c : canvases)
            if (c->drawsInCamera() && (c->renderMode == RenderMode::WorldSpace ? cam == Camera::main() : c->camera() == cam))
                d.canvasPass(*c, true);
        d.meshPass(*cam, true);
        d.particlePass(*cam);
        // Debug lines ignore depth, so they come last within the camera; only the main camera
        // draws them, to keep them from appearing twice.
        if (cam == Camera::main()) d.linePass(*cam);
    }
    // Drawn once, after all cameras, so that no camera's clear or scene can cover them.
    for (Canvas* c : canvases)
        if (!c->drawsInCamera()) d.canvasPass(*c, false);
    glBindVertexArray(0);
    d.drewFrame = true;
}

// Waits until the driver has carried out all commands so far. That stalls the processor, so it
// suits timing a single frame rather than every frame.
void GlRenderer::finish() { glFinish(); }

// The lines stay until the next call replaces them; an empty list turns the debug view off.
void GlRenderer::setDebugLines(std::vector<DebugLine> lines) { impl_->debugLines = std::move(lines); }

// Copies the window's pixels in the size of the last render(). Before the first drawn frame, or
// with an empty window, it returns false and leaves the arguments untouched.
bool GlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    Impl& d = *impl_;
    if (!d.drewFrame || d.width <= 0 || d.height <= 0) return false;
    width = d.width;
    height = d.height;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL hands rows over from the bottom, images want them from the top: with a height of 3,
    // output rows 0, 1 and 2 come from raw rows 2, 1 and 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(height - 1 - y) * row], row);
    // The window has no use for alpha; a PNG viewer would show it as holes.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

// `rgba` must hold width * height * 4 bytes without gaps between rows, as readPixels() delivers
// them. False means the file could not be written.
bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

} // namespace rr
