// Render cost on the machine's GL driver (llvmpipe on CI): a frame of 500 lit primitives against an empty
// frame, so the ratio shows what batching by shape buys. Runs on a hidden window; with no display it
// uses SDL's offscreen driver. GOBBLE_BENCH_SHOT=file.png writes the 500-primitive frame for a look.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/Window.h"

using namespace engine;

namespace {

struct Gpu {
    std::unique_ptr<Window> window;
    SceneRenderer renderer;
    std::string error;
    Gpu() {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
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
        if (window) error = renderer.Init();
    }
};

Gpu& TheGpu() {
    static Gpu gpu;
    return gpu;
}

RenderView CrowdView(int count) {
    RenderView v;
    v.cameraPosition = {0, 6, -12};
    v.cameraRotation = math::FromEuler({20, 0, 0});
    v.fog = FogKind::Linear;
    v.fogStart = 10;
    v.fogEnd = 60;
    v.fogColor = v.sky;
    for (int i = 0; i < count; ++i) {
        RenderInstance inst;
        inst.shape = static_cast<PrimitiveMesh>(i % (kPrimitiveMeshCount - 1));
        float x = static_cast<float>(i % 20) * 1.5f - 14.25f;
        float z = static_cast<float>(i / 20) * 2.0f;
        inst.model = glm::translate(glm::mat4(1.0f), Vec3(x, 0.5f, z)) * glm::mat4_cast(math::FromEuler({0, i * 17.0f, 0}));
        inst.color = Color{0.3f + 0.7f * static_cast<float>(i % 7) / 6, 0.4f, 0.9f - 0.5f * static_cast<float>(i % 5) / 4, 1};
        v.instances.push_back(inst);
    }
    RenderInstance ground;
    ground.shape = PrimitiveMesh::Plane;
    ground.model = glm::scale(glm::translate(glm::mat4(1.0f), Vec3(0, 0, 20)), Vec3(4, 1, 6));
    ground.color = Color{0.5f, 0.6f, 0.4f, 1};
    v.instances.push_back(ground);
    return v;
}

void RenderFrames(benchmark::State& state, const RenderView& view) {
    Gpu& gpu = TheGpu();
    if (!gpu.window) {
        state.SkipWithError(("no GL context: " + gpu.error).c_str());
        return;
    }
    int w = 0, h = 0;
    gpu.window->DrawableSize(w, h);
    for (auto _ : state) {
        gpu.renderer.Draw(view, w, h);
        // llvmpipe renders when the frame is flushed; wait for it so the figure is the whole frame.
        gl::Finish();
    }
    state.counters["draws"] = gpu.renderer.drawCallsLastFrame();
    state.counters["triangles"] = gpu.renderer.trianglesLastFrame();
    state.counters["culled"] = gpu.renderer.culledLastFrame();
}

void BM_EmptyFrame(benchmark::State& state) { RenderFrames(state, RenderView{}); }
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_500Primitives(benchmark::State& state) {
    RenderView view = CrowdView(500);
    RenderFrames(state, view);
    if (const char* shot = std::getenv("GOBBLE_BENCH_SHOT"); shot && TheGpu().window) {
        int w = 0, h = 0;
        auto pixels = TheGpu().window->ReadPixels(w, h);
        WritePng(shot, pixels, w, h);
    }
}
BENCHMARK(BM_500Primitives)->Unit(benchmark::kMillisecond);
void BM_500Boxes(benchmark::State& state) {
    RenderView view = CrowdView(500);
    for (auto& i : view.instances) if (i.shape != PrimitiveMesh::Plane) i.shape = PrimitiveMesh::Box;
    RenderFrames(state, view);
}
BENCHMARK(BM_500Boxes)->Unit(benchmark::kMillisecond);
void BM_500Far(benchmark::State& state) {
    RenderView view = CrowdView(500);
    for (auto& i : view.instances) if (i.shape != PrimitiveMesh::Plane) i.model = glm::scale(i.model, Vec3(0.01f));
    RenderFrames(state, view);
}
BENCHMARK(BM_500Far)->Unit(benchmark::kMillisecond);
void BM_Ground(benchmark::State& state) {
    RenderView view = CrowdView(0);
    RenderFrames(state, view);
}
BENCHMARK(BM_Ground)->Unit(benchmark::kMillisecond);

}  // namespace
