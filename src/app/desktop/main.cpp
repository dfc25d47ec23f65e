// gobblerun: the desktop game. A window with an OpenGL ES 3 context (desktop GL 3.3 core as a fallback)
// that draws the world's scene and UI; the mouse plays the finger, Escape is the back key, SDL_mixer
// plays the sound, --script plays timed input as well. With --screenshot it plays a number of frames at
// the fixed frame time, draws the last one, writes it as a PNG and exits. Exit status: 0 after a clean
// run, 1 when an error stops the game, 2 for bad options or a bad script, 3 when there is no display or no
// OpenGL context to play on (scripts/play.sh then runs the headless game).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/bot/Bot.h"
#include "app/common/AppOptions.h"
#include "app/common/InputRecorder.h"
#include "app/desktop/FocusPause.h"
#include "platform/audio/AudioSystem.h"
#include "platform/camera/CameraBrain.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/sdl/FramesInFlight.h"
#include "platform/sdl/Gl.h"
#include "platform/sdl/MixerAudioOutput.h"
#include "platform/sdl/SceneExtract.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/UiExtract.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/sdl/Window.h"
#include "platform/services/Device.h"
#include "platform/ui/UISystem.h"

using engine::Log;

namespace {

constexpr int kNoDisplay = 3;

// A font shipped with the game's content wins over the system's CJK font.
std::string UiFontFile(const std::filesystem::path& contentDir) {
    std::error_code ec;
    for (const char* name : {"fonts/ui.ttf", "fonts/ui.ttc", "fonts/ui.otf"}) {
        if (std::filesystem::is_regular_file(contentDir / name, ec)) return (contentDir / name).string();
    }
    return GOBBLE_UI_FONT;
}

class Game {
public:
    Game(const app::AppOptions& options, std::optional<engine::InputScript> script)
        : options_(options), script_(std::move(script)) {}

    // Runs until the window closes (or the screenshot is written). Returns the exit status.
    int Run() {
        const bool screenshot = !options_.screenshot.empty();
        engine::WindowOptions wo;
        wo.width = options_.width;
        wo.height = options_.height;
        wo.hidden = screenshot;
        wo.vsync = !screenshot;
        std::string error;
        window_ = engine::Window::Open(wo, error);
        if (!window_) {
            Log::Error("The game window cannot open: " + error);
            return kNoDisplay;
        }
        Log::Info("Rendering with " + window_->description());
        // Two frames ahead at most: enough to keep the driver busy, and the queue stays that short however
        // far behind it falls.
        inFlight_ = std::make_unique<engine::FramesInFlight>(2, engine::FramesInFlight::Gl());
        if (std::string e = scene_.Init(); !e.empty()) {
            Log::Error("Renderer: " + e);
            return 1;
        }
        world_ = app::MakeWorld(options_);
        if (std::string e = ui_.Init(UiFontFile(world_->contentDir())); !e.empty()) {
            Log::Error("UI renderer: " + e);
            return 1;
        }
        // Sound first, so sources that play when the scene starts find the device.
        mixer_ = engine::AudioSystem::Of(*world_).SetOutput(std::make_unique<engine::MixerAudioOutput>());
        Resize();
        if (app::LoadFirstScene(*world_, options_)) return 1;
        // Scripted input plays alongside the player's own fingers.
        if (script_) engine::Input::Of(*world_).SetScript(std::move(*script_));
        // The bot plays in the window as in the headless app: one step before each frame.
        if (options_.bot) bot_ = std::make_unique<bot::Bot>(*world_);
        std::unique_ptr<app::InputRecorder> recorder;
        if (!options_.recordFile.empty()) {
            recorder =
                std::make_unique<app::InputRecorder>(options_.recordFile, options_, world_->sceneName());
            if (!recorder->ok()) {
                Log::Error("--record '" + options_.recordFile + "': cannot be written");
                return 2;
            }
        }

        const long long frames = options_.frames.value_or(1);
        long long frame = 0;
        Uint64 last = SDL_GetPerformanceCounter();
        for (;;) {
            if (!PollEvents(screenshot)) break;
            Resize();
            pause_.Hold(*world_);
            // A recorded run keeps the fixed frame time, so that the headless app replays it frame for frame.
            if (screenshot || recorder) {
                if (!screenshot) last = SDL_GetPerformanceCounter();
                if (!screenshot || frame < frames) {
                    if (bot_) bot_->Step();
                    world_->Frame();
                }
                if (recorder)
                    recorder->AfterFrame(engine::Input::Of(*world_), static_cast<uint64_t>(frame + 1));
            } else {
                Uint64 now = SDL_GetPerformanceCounter();
                if (bot_) bot_->Step();
                world_->Frame(static_cast<float>(now - last) /
                              static_cast<float>(SDL_GetPerformanceFrequency()));
                last = now;
            }
            ++frame;
            // A screenshot run draws only the frame it writes, and the first, whose GL errors tell: the
            // frames between are played at the fixed frame time but never seen.
            const bool unseen = screenshot && frame != 1 && frame < frames;
            if (unseen && !engine::Device::Of(*world_).quitRequested()) continue;
            Draw();
            if (frame == 1) CheckGlErrors();
            if (screenshot && frame >= frames) return WriteScreenshot();
            window_->Swap();
            inFlight_->EndFrame();
            if (engine::Device::Of(*world_).quitRequested()) break;
            if (!screenshot && options_.frames && frame >= *options_.frames) break;
            if (!screenshot) Pace(last);
        }
        return 0;
    }

    // Members go in reverse order: the world (with its sound), then the renderers' GL objects, then the
    // window and its context.
    ~Game() {
        if (world_) world_->prefs().Save();
    }

private:
    // Without a vertical sync to wait on (some X servers, software GL) a frame ends early: sleep the rest
    // of a 60th of a second rather than spin.
    static void Pace(Uint64 frameStart) {
        const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                               static_cast<double>(SDL_GetPerformanceFrequency());
        const double rest = 1.0 / 60.0 - elapsed;
        if (rest > 0.002) SDL_Delay(static_cast<Uint32>(rest * 1000));
    }

    // False when the window was closed.
    bool PollEvents(bool screenshot) {
        engine::Input& input = engine::Input::Of(*world_);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) return false;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !screenshot) {
                if (!pause_.paused()) {
                    pause_.FocusLost(*world_);
                    sdlInput_.CancelAll(input);
                    if (mixer_) mixer_->PauseAll();
                }
                continue;
            }
            // While paused the first finger down is the "continue" tap; the game never sees it.
            sdlInput_.SetSwallowing(pause_.paused());
            sdlInput_.Handle(e, input, width_, height_);
            if (sdlInput_.lastDown() >= 0 && pause_.Tap(*world_) && mixer_) mixer_->ResumeAll();
        }
        return true;
    }

    void Resize() {
        window_->DrawableSize(width_, height_);
        engine::UISystem::Of(*world_).SetScreenSize(
            engine::Vec2(static_cast<float>(width_), static_cast<float>(height_)));
        if (height_ > 0) {
            engine::CameraBrain::Of(*world_).aspect =
                static_cast<float>(width_) / static_cast<float>(height_);
        }
    }

    void Draw() {
        engine::ExtractScene(*world_, view_);
        scene_.Draw(view_, width_, height_);
        ui_.Begin(width_, height_);
        engine::DrawUi(*world_, ui_, width_, height_);
        if (pause_.paused()) {
            const float w = static_cast<float>(width_), h = static_cast<float>(height_);
            ui_.FillRect({0, 0, w, h}, engine::Color{0, 0, 0, 0.55f});
            engine::UiTextStyle style;
            style.size = h / 18;
            style.hAlign = engine::UiHAlign::Center;
            style.vAlign = engine::UiVAlign::Middle;
            ui_.Text({0, 0, w, h}, {{app::FocusPause::kOverlayText, engine::Color{1, 1, 1, 1}, 0, true}},
                     style);
        }
        ui_.End();
    }

    // A call the context does not take (a desktop-only feature on OpenGL ES, say) is a bug of ours; the
    // first frame tells.
    static void CheckGlErrors() {
        std::string codes;
        for (GLenum e = engine::gl::GetError(); e != GL_NO_ERROR; e = engine::gl::GetError()) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%s0x%04X", codes.empty() ? "" : ", ", e);
            codes += buf;
            if (codes.size() > 60) break;
        }
        if (!codes.empty()) Log::Warning("OpenGL reported errors in the first frame: " + codes);
    }

    int WriteScreenshot() {
        int w = 0, h = 0;
        auto pixels = window_->ReadPixels(w, h);
        if (std::string e = engine::WritePng(options_.screenshot, pixels, w, h); !e.empty()) {
            Log::Error("Screenshot: " + e);
            return 1;
        }
        return 0;
    }

    const app::AppOptions& options_;
    std::optional<engine::InputScript> script_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::FramesInFlight> inFlight_;  // goes before the context does
    engine::SceneRenderer scene_;
    engine::UiRenderer ui_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<bot::Bot> bot_;
    engine::MixerAudioOutput* mixer_ = nullptr;
    engine::SdlInput sdlInput_;
    app::FocusPause pause_;
    engine::RenderView view_;
    int width_ = 0, height_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    app::AppOptions options;
    std::unique_ptr<app::AppLogSink> log;
    if (auto status = app::StartUp(argc, argv, app::Program::Desktop, options, log)) return *status;
    std::optional<engine::InputScript> script;
    if (!app::ReadScript(options, script)) return 2;
    // A mouse drag then also arrives as finger events, which is all the game listens to.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    // A screenshot shows no window: with no display to show one on, render off screen straight away rather
    // than have SDL try each window system first (one of which complains about the missing session).
    const auto unset = [](const char* name) {
        const char* v = std::getenv(name);
        return !v || !*v;
    };
    if (!options.screenshot.empty() && unset("SDL_VIDEODRIVER") && unset("DISPLAY") &&
        unset("WAYLAND_DISPLAY"))
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("No display to open the game window on (") + SDL_GetError() + ")");
        return kNoDisplay;
    }
    int status = 0;
    {
        // The bot plays the game scene unless told otherwise.
        if (options.bot && options.scene.empty()) options.scene = "game";
        Game game(options, std::move(script));
        status = game.Run();
    }
    SDL_Quit();
    return status;
}
