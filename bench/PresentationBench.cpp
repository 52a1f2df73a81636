// The presentation layer's costs: what its components add to a headless frame (the bot and
// tests run headless), UI layout and hit testing, canvas vertex building, and a rendered frame
// of a level-sized crowd of ragdolls (draw calls reported as counters).
//
//   cmake --preset release && cmake --build --preset release -j8
//   SDL_VIDEODRIVER=offscreen build/release/bench/presentation_bench

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/presentation/Presentation.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scenefile/Assets.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiMesh.h"
#include "platform/window/Screen.h"

#include <benchmark/benchmark.h>

namespace rr {
namespace {

// Parts per enemy, and also the length of the mesh name table in buildCrowd. Raising it without
// adding names there still compiles, but leaves null names at the end of the table.
constexpr int kParts = 15;

// Takes no runtime argument, so the caller constructs a Runtime first. With zero enemies it still
// creates the camera, the light and the four particle systems.
void buildCrowd(int enemies) {
    GameObject* cam = createObject("Camera");
    cam->tag = "MainCamera";
    cam->transform()->setPosition({0, 6, -10});
    cam->transform()->lookAt(Vec3(0, 0, 8));
    cam->addComponent<Camera>();
    GameObject* sun = createObject("Sun");
    sun->transform()->setEulerAngles({50, -30, 0});
    sun->addComponent<Light>();
    // Both materials are shared by the whole crowd, so a crowd of any size uses just four mesh and
    // material pairs: capsule, sphere and box in shirt, plus sphere in skin.
    auto skin = std::make_shared<Material>(Color::fromHex(0xffd3b0));
    auto shirt = std::make_shared<Material>(Color::fromHex(0xff5a5f));
    const char* meshes[kParts] = {"capsule", "capsule", "sphere", "capsule", "capsule", "sphere", "capsule", "capsule",
                                  "sphere", "capsule", "capsule", "box", "capsule", "capsule", "box"};
    for (int e = 0; e < enemies; ++e) {
        GameObject* root = createObject("Enemy");
        // Rows of eight, using integer division for the row: enemy 10 stands at x = 10 % 8 - 4 =
        // -2 and z = 10 / 8 * 2 = 2.
        root->transform()->setPosition({static_cast<float>(e % 8) - 4.0f, 0, static_cast<float>(e / 8) * 2.0f});
        for (int p = 0; p < kParts; ++p) {
            GameObject* part = createObject("Part", root->transform());
            part->transform()->setLocalPosition({0, 0.12f * static_cast<float>(p), 0});
            part->transform()->setLocalScale(Vec3(0.25f));
            auto* r = part->addComponent<MeshRenderer>();
            r->mesh = Mesh::primitive(meshes[p]);
            // Part 2, the first sphere, gets the skin material; the other fourteen get the shirt.
            r->materials = {p == 2 ? skin : shirt};
        }
    }
    // Looping keeps the effects running however many frames the benchmark decides to time.
    for (int i = 0; i < 4; ++i) {
        auto* ps = createObject("Hit")->addComponent<ParticleSystem>();
        ps->loop = true;
        ps->bursts = {{0, 40}};
    }
}

// Each button brings two graphics, an image and a text label, so 100 buttons mean 200 graphics.
void buildMenu(int buttons) {
    GameObject* root = createObject("Canvas");
    root->addComponent<RectTransform>();
    root->addComponent<Canvas>();
    for (int i = 0; i < buttons; ++i) {
        GameObject* b = createObject("Button", root->transform());
        auto* rt = b->addComponent<RectTransform>();
        rt->sizeDelta = {200, 80};
        // Five columns with 10 units between the 200 x 80 buttons: button 7 is in column 2, row 1,
        // at (420 - 420, 90 - 800) = (0, -710).
        rt->anchoredPosition = {static_cast<float>(i % 5) * 210.0f - 420.0f, static_cast<float>(i / 5) * 90.0f - 800.0f};
        b->addComponent<Image>()->sprite = SpriteSet::get("button");
        b->addComponent<Button>();
        GameObject* label = createObject("Label", b->transform());
        auto* lt = label->addComponent<RectTransform>();
        lt->stretchToParent();
        label->addComponent<Text>()->text = "Item " + std::to_string(i);
    }
}

// Declared before the Runtime so that its startup is quiet too. Nothing restores the old level
// when it goes out of scope.
struct Quiet {
    Quiet() { log::setMinimumLevel(LogLevel::Error); }
};

// A headless frame of a level with 40 ragdolls, effects, sounds and a 100-button menu.
void BM_HeadlessFrame(benchmark::State& state) {
    Quiet q;
    Runtime rt;
    Layers::loadDefaults();
    // The argument 0 run keeps the menu, sounds and effects, so its difference from the 40 run is
    // the cost of 600 ragdoll parts.
    buildCrowd(static_cast<int>(state.range(0)));
    buildMenu(100);
    GameObject* sfx = createObject("Sfx");
    for (int i = 0; i < 8; ++i) {
        auto* s = sfx->addComponent<AudioSource>();
        s->clip = SoundSynth::clip("travel");
        s->loop = true;
        s->play();
    }
    // One untimed frame first, so that first-frame work stays out of the measurement.
    rt.tick(1.0f / 60);
    for (auto _ : state) {
        Input::movePointer({540, 960});
        rt.tick(1.0f / 60);
    }
    // One item is one frame, so the reported items per second read as frames per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessFrame)->Arg(0)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutAndHitTest(benchmark::State& state) {
    Quiet q;
    Runtime rt;
    buildMenu(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Called directly instead of through a tick, which leaves the other systems out of the
        // time.
        EventSystem::layoutAll();
        benchmark::DoNotOptimize(EventSystem::raycast({540, 200}));
    }
}
BENCHMARK(BM_UiLayoutAndHitTest)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_CanvasMesh(benchmark::State& state) {
    Quiet q;
    Runtime rt;
    buildMenu(static_cast<int>(state.range(0)));
    // Layout runs once, outside the loop, so only vertex building is timed.
    EventSystem::layoutAll();
    Canvas* canvas = findObjectOfType<Canvas>();
    UiMeshBuilder builder;
    for (auto _ : state) {
        // Without this the vertices of every iteration would pile up, and the counter below would
        // depend on the iteration count.
        builder.clear();
        canvas->buildMesh(builder);
        benchmark::DoNotOptimize(builder.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(builder.vertices.size());
}
BENCHMARK(BM_CanvasMesh)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

// A rendered frame (offscreen, software GL on machines without a GPU).
void BM_RenderCrowd(benchmark::State& state) {
    Quiet q;
    Runtime rt;
    Layers::loadDefaults();
    Presentation presentation;
    WindowSettings w;
    // With vsync on, a frame could wait for the display and the wait would be timed as rendering
    // cost.
    w.vsync = false;
    std::string error;
    if (!presentation.start(w, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    buildCrowd(static_cast<int>(state.range(0)));
    buildMenu(20);
    rt.tick(1.0f / 60);
    for (auto _ : state) {
        // The tick is timed together with the drawing, so this is the cost of a whole frame.
        rt.tick(1.0f / 60);
        presentation.renderFrame();
    }
    // Read once after the last frame and before stop(), not averaged over the iterations.
    state.counters["drawCalls"] = presentation.stats().drawCalls;
    state.counters["instances"] = presentation.stats().instances;
    presentation.stop();
}
BENCHMARK(BM_RenderCrowd)->Arg(10)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace rr

BENCHMARK_MAIN();
