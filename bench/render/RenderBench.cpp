// Frame cost of the desktop renderer on the machine's GL driver (llvmpipe on CI): a whole frame (world
// frame, scene extraction, 3D pass, UI pass, waiting for the driver to finish) of a scene with 500 lit
// primitives against the same frame of an empty scene (it prints the ratio at the end), and the same
// frame of the real game scene in the middle of its scripted first run. Runs on a hidden window; with no
// display it uses SDL's offscreen driver. GOBBLE_BENCH_SHOT=prefix writes prefix.crowd.png and
// prefix.game.png, the last frame of each for a look. BM_SceneExtract times our share of the game frame
// (extraction and the vertex streams) without a GL context.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/common/AppOptions.h"
#include "app/common/RegisterTypes.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/core/World.h"
#include "platform/fx/Light.h"
#include "platform/fx/MeshRenderer.h"
#include "platform/fx/RenderSettings.h"
#include "platform/input/Input.h"
#include "platform/sdl/SceneBatch.h"
#include "platform/sdl/SceneExtract.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/UiExtract.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/sdl/Window.h"
#include "platform/ui/UISystem.h"

using namespace engine;

namespace {

struct Gpu {
    std::unique_ptr<Window> window;
    SceneRenderer scene;
    UiRenderer ui;
    std::string error;
    Gpu() {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        WindowOptions o;
        o.width = 540;
        o.height = 960;
        o.hidden = true;
        o.vsync = false;
        window = Window::Open(o, error);
        if (window) error = scene.Init();
        if (window && error.empty()) error = ui.Init(GOBBLE_UI_FONT);
        if (!error.empty()) window.reset();
    }
};

Gpu& TheGpu() {
    static Gpu gpu;
    return gpu;
}

// The game's look: a camera behind and above the runner, the sun, linear fog.
void AddStage(World& world) {
    GameObject& cam = world.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 6, -10});
    cam.transform().SetEulerAngles({20, 0, 0});
    cam.AddComponent<Camera>();
    GameObject& sun = world.CreateObject("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>();
    RenderSettings& look = RenderSettings::Of(world);
    look.fog = true;
    look.fogMode = FogMode::Linear;
    look.fogStartDistance = 20;
    look.fogEndDistance = 90;
}

// A level's worth of shapes: rows of fruit, walls and posts down the track, and the ground.
void AddCrowd(World& world, int count) {
    std::vector<MaterialPtr> materials;
    for (int i = 0; i < 7; ++i) {
        auto m = std::make_shared<Material>();
        m->color = Color{0.3f + 0.1f * static_cast<float>(i), 0.4f, 0.9f - 0.1f * static_cast<float>(i), 1};
        materials.push_back(m);
    }
    const PrimitiveShape shapes[] = {PrimitiveShape::Sphere, PrimitiveShape::Box, PrimitiveShape::Capsule,
                                     PrimitiveShape::Cylinder};
    for (int i = 0; i < count; ++i) {
        GameObject& o = world.CreateObject("Shape");
        float x = static_cast<float>(i % 10) * 1.2f - 5.4f;
        float z = static_cast<float>(i / 10) * 2.5f;
        o.transform().SetPosition({x, 0.5f, z});
        o.transform().SetEulerAngles({0, static_cast<float>(i) * 17.0f, 0});
        o.transform().SetLocalScale(Vec3(0.6f));
        auto* r = o.AddComponent<MeshRenderer>();
        r->shape = shapes[i % 4];
        r->sharedMaterial = materials[static_cast<size_t>(i % 7)];
    }
    GameObject& ground = world.CreateObject("Ground");
    ground.transform().SetPosition({0, 0, 60});
    ground.transform().SetLocalScale({1.5f, 1, 14});
    auto* g = ground.AddComponent<MeshRenderer>();
    g->shape = PrimitiveShape::Plane;
    auto gm = std::make_shared<Material>();
    gm->color = Color{0.5f, 0.7f, 0.4f, 1};
    g->sharedMaterial = gm;
}

// `shot` names the picture GOBBLE_BENCH_SHOT asks for (its value plus ".name.png"); nullptr: none.
void DrawFrames(benchmark::State& state, Gpu& gpu, World& world, const char* shot);

void Frames(benchmark::State& state, int count) {
    Gpu& gpu = TheGpu();
    if (!gpu.window) {
        state.SkipWithError(("no GL context: " + gpu.error).c_str());
        return;
    }
    World world;
    if (count > 0) {
        AddStage(world);
        AddCrowd(world, count);
    }
    DrawFrames(state, gpu, world, count > 0 ? "crowd" : nullptr);
}

void DrawFrames(benchmark::State& state, Gpu& gpu, World& world, const char* shot) {
    int w = 0, h = 0;
    gpu.window->DrawableSize(w, h);
    RenderView view;
    for (auto _ : state) {
        world.Frame();
        ExtractScene(world, view);
        gpu.scene.Draw(view, w, h);
        gpu.ui.Begin(w, h);
        DrawUi(world, gpu.ui, w, h);
        gpu.ui.End();
        // llvmpipe renders when the frame is flushed; wait for it so the figure is the whole frame.
        gl::Finish();
    }
    state.counters["draws"] = gpu.scene.drawCallsLastFrame();
    state.counters["triangles"] = gpu.scene.trianglesLastFrame();
    state.counters["culled"] = gpu.scene.culledLastFrame();
    state.counters["instances"] = static_cast<double>(view.instances.size());
    if (const char* file = std::getenv("GOBBLE_BENCH_SHOT"); file && shot) {
        auto pixels = gpu.window->ReadPixels(w, h);
        WritePng(std::string(file) + "." + shot + ".png", pixels, w, h);
    }
}

void BM_EmptyFrame(benchmark::State& state) {
    Frames(state, 0);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_Frame500Primitives(benchmark::State& state) {
    Frames(state, 500);
}
BENCHMARK(BM_Frame500Primitives)->Unit(benchmark::kMillisecond);

// The game scene as a player sees it six seconds into the first level's scripted run (past the first
// fruit rows and swerves, the wall and the rest of the level ahead), on a screen of `width` x `height`.
struct MidRun {
    std::unique_ptr<World> world;
    std::string error;  // why there is none
    std::string folder;

    MidRun(int width, int height) {
        const std::string data = std::string(GOBBLE_SOURCE_DIR) + "/data";
        app::AppOptions options;
        options.contentDir = data;
        options.scene = "game";
        options.scriptFile = data + "/scripts/first_run.txt";
        char scratch[] = "/tmp/gobble-render-bench-XXXXXX";
        if (!mkdtemp(scratch)) {
            error = "no scratch folder for the save";
            return;
        }
        folder = scratch;
        options.dataDir = folder;
        world = app::MakeWorld(options);
        std::optional<InputScript> script;
        if (!app::ReadScript(options, script) || !script) {
            error = "the first run's script cannot be read";
            world.reset();
            return;
        }
        if (auto failed = app::LoadFirstScene(*world, options)) {
            error = "the game scene does not load: " + *failed;
            world.reset();
            return;
        }
        Input::Of(*world).SetScript(std::move(*script));
        // The window's size, as the game tells its world before the first frame.
        UISystem::Of(*world).SetScreenSize(Vec2(static_cast<float>(width), static_cast<float>(height)));
        CameraBrain::Of(*world).aspect = static_cast<float>(width) / static_cast<float>(height);
        for (int i = 0; i < 6 * 60; ++i) world->Frame();
    }
    ~MidRun() {
        world.reset();
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
};

// The whole frame on the GL driver; the frames measured go on running the level.
void BM_GameSceneMidRun(benchmark::State& state) {
    Gpu& gpu = TheGpu();
    if (!gpu.window) {
        state.SkipWithError(("no GL context: " + gpu.error).c_str());
        return;
    }
    int w = 0, h = 0;
    gpu.window->DrawableSize(w, h);
    MidRun run(w, h);
    if (!run.world) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    DrawFrames(state, gpu, *run.world, "game");
}
// A fixed number of frames, so every run measures the same four seconds of the level.
BENCHMARK(BM_GameSceneMidRun)->Unit(benchmark::kMillisecond)->Iterations(240);

// Our share of that frame alone, with no GL context: reading the scene out of the world and building the
// vertex streams the driver would get (culling, level of detail, world-space vertices, shading), for
// the same moment of the run at the phone's 1080 x 1920.
void BM_SceneExtract(benchmark::State& state) {
    constexpr int kWidth = 1080, kHeight = 1920;
    MidRun run(kWidth, kHeight);
    if (!run.world) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    RenderView view;
    SceneBatch batch;
    for (auto _ : state) {
        ExtractScene(*run.world, view);
        batch.Build(view, kWidth, kHeight);
        benchmark::DoNotOptimize(batch.opaque.vertices.data());
    }
    state.counters["instances"] = static_cast<double>(view.instances.size());
    state.counters["culled"] = batch.culled;
    state.counters["vertices"] = static_cast<double>(batch.opaque.vertices.size() + batch.outline.vertices.size() +
                                                     batch.transparent.vertices.size());
}
BENCHMARK(BM_SceneExtract)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per frame for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    app::RegisterTypes();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto empty = reporter.times.find("BM_EmptyFrame");
    auto full = reporter.times.find("BM_Frame500Primitives");
    if (empty != reporter.times.end() && full != reporter.times.end() && empty->second > 0) {
        std::printf("500 primitives / empty frame: %.2fx\n", full->second / empty->second);
    }
    benchmark::Shutdown();
    return 0;
}
