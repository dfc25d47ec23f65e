// gobblerun-headless: the game's world with no window and no sound, for bots, scripts and benchmarks.
// Loads a scene by name or build index and runs frames at the fixed frame time (until the game quits),
// optionally playing a script of timed input (format: platform/input/InputScript.h) and writing the live
// scene to a file at the end (--dump), and ends with one line saying how many frames of which scene ran
// and where the save is. A script's native messages print the handler each one reached. Exit status: 0 after
// a clean run, 1 when an error stops the game (the scene does not load, the dump cannot be written), 2 for
// bad options or a bad script.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "app/common/AppOptions.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneDump.h"
#include "platform/services/Device.h"
#include "sdk/OrbiSDKCallback.h"

int main(int argc, char** argv) {
    app::AppOptions options;
    std::unique_ptr<app::FileLogSink> logFile;
    if (auto status = app::StartUp(argc, argv, app::Program::Headless, options, logFile)) return *status;

    long long frames = 600;
    if (options.frames) frames = *options.frames;
    if (options.seconds) frames = static_cast<long long>(std::llround(*options.seconds * 60.0));

    std::optional<engine::InputScript> script;
    if (!app::ReadScript(options, script)) return 2;

    std::unique_ptr<engine::World> world = app::MakeWorld(options);
    if (app::LoadFirstScene(*world, options)) return 1;
    if (script) {
        // A script may speak for the native side: the receiver is there from the start, as on a phone,
        // and each result it handles is printed.
        OrbiSDKCallback::InitCallback(*world);
        OrbiSDKCallback::WatchHandlers(*world, [](const std::string& handled) {
            std::printf("native: TovReceive -> %s\n", handled.c_str());
            std::fflush(stdout);
        });
        engine::Input::Of(*world).SetScript(std::move(*script));
    }

    long long ran = 0;
    while (ran < frames) {
        world->Frame();
        ++ran;
        if (engine::Device::Of(*world).quitRequested()) break;
        // A level that cannot load stops the run: the error line is already in the log.
        if (world->failedSceneLoad()) return 1;
    }
    world->prefs().Save();
    if (std::string error;
        !options.dumpFile.empty() && !engine::WriteSceneDump(*world, options.dumpFile, error)) {
        engine::Log::Error(error);
        return 1;
    }
    // With --print-prefs stdout carries the JSON alone, for a script to read.
    std::FILE* summary = options.printPrefs ? stderr : stdout;
    std::fprintf(summary, "ran %lld frame%s (%.1f s) of scene '%s'; save: %s\n", ran, ran == 1 ? "" : "s",
                 static_cast<double>(ran) / 60.0, world->sceneName().c_str(), world->prefs().label().c_str());
    std::fflush(summary);
    if (options.printPrefs) std::cout << world->prefs().DumpJson() << std::endl;
    return 0;
}
