#pragma once
// The OpenGL 3.3 core / GLES 3.0 forward renderer: a sky gradient, lit meshes with a soft
// shadowed sun and hemisphere ambient, instanced so every (mesh, texture, shader) pair draws in
// one call however many objects share it, particles, and the canvases (camera canvases inside
// their camera's pass, overlays on top). Shaders are written once in GLSL ES 3.00 style and get
// the version line of the context.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rr {

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int batches = 0;
    int cameras = 0;
    int uiVertices = 0;
};

// A world-space segment of a debug view, drawn over the scene by the main camera.
struct DebugLine {
    float from[3];
    float to[3];
    float color[4];
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current context. False with `error` when the shaders do not build.
    bool init(bool gles, std::string& error);
    // Draws the live scene into the default framebuffer of `width` x `height` pixels.
    void render(int width, int height);
    // Waits until the GPU has drawn everything asked of it.
    void finish();
    // The framebuffer as RGBA rows from the top; false when nothing has been drawn yet.
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
    const RenderStats& stats() const { return stats_; }
    // Lines drawn over the scene from the next frame on (an empty list draws none).
    void setDebugLines(std::vector<DebugLine> lines);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

// Writes RGBA rows (top first) as a PNG.
bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);

} // namespace rr
