// gobblerun: the desktop game. A window with an OpenGL ES 3 context (desktop GL 3.3 core as a fallback)
// that draws the world's scene and UI, mouse and touch input, SDL_mixer sound.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/common/AppOptions.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdl/SceneExtract.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/sdl/Window.h"

using engine::Log;

int main(int argc, char** argv) {
    app::AppOptions options;
    if (auto error = app::ParseOptions(argc, argv, app::Program::Desktop, options)) {
        std::fprintf(stderr, "%s\n%s", error->c_str(), app::UsageText(app::Program::Desktop).c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::UsageText(app::Program::Desktop).c_str(), stdout);
        return 0;
    }
    std::unique_ptr<app::FileLogSink> logFile;
    if (!options.logFile.empty()) {
        logFile = std::make_unique<app::FileLogSink>(options.logFile);
        if (!logFile->ok()) {
            std::fprintf(stderr, "cannot write the log file %s\n", options.logFile.c_str());
            return 2;
        }
    }
    const bool screenshot = !options.screenshot.empty();

    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("No display to open the game window on (") + SDL_GetError() + ")");
        return 1;
    }
    std::string error;
    engine::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.hidden = screenshot;
    wo.vsync = !screenshot;
    std::unique_ptr<engine::Window> window = engine::Window::Open(wo, error);
    if (!window) {
        Log::Error("The game window cannot open: " + error);
        SDL_Quit();
        return 1;
    }
    int status = 0;
    {
        engine::SceneRenderer scene;
        engine::UiRenderer ui;
        if (std::string e = scene.Init(); !e.empty()) {
            Log::Error("Renderer: " + e);
            status = 1;
        } else if (std::string e2 = ui.Init(GOBBLE_UI_FONT); !e2.empty()) {
            Log::Error("UI renderer: " + e2);
            status = 1;
        }
        std::unique_ptr<engine::World> world;
        if (status == 0) {
            world = app::MakeWorld(options);
            if (app::LoadFirstScene(*world, options)) status = 1;
        }
        long long frame = 0;
        const long long frames = options.frames.value_or(1);
        bool running = status == 0;
        engine::RenderView view;
        while (running) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                if (ev.type == SDL_QUIT) running = false;
            }
            world->Frame();
            ++frame;
            int w = 0, h = 0;
            window->DrawableSize(w, h);
            engine::ExtractScene(*world, view);
            scene.Draw(view, w, h);
            ui.Begin(w, h);
            ui.End();
            if (screenshot && frame >= frames) {
                auto pixels = window->ReadPixels(w, h);
                if (std::string e = engine::WritePng(options.screenshot, pixels, w, h); !e.empty()) {
                    Log::Error("Screenshot: " + e);
                    status = 1;
                }
                running = false;
            }
            window->Swap();
        }
        if (world) world->prefs().Save();
    }
    window.reset();
    SDL_Quit();
    return status;
}
