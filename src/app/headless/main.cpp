// gobblerun-headless: the game's world with no window and no sound, for bots, scripts and benchmarks.
// Loads a scene by name or build index and runs frames at the fixed frame time, optionally playing a
// script of timed input. Exit status: 0 after a clean run, 1 when an error stops the game, 2 for bad
// options.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "app/common/AppOptions.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

int main(int argc, char** argv) {
    app::AppOptions options;
    if (auto error = app::ParseOptions(argc, argv, app::Program::Headless, options)) {
        std::fprintf(stderr, "%s\n%s", error->c_str(), app::UsageText(app::Program::Headless).c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::UsageText(app::Program::Headless).c_str(), stdout);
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

    long long frames = 600;
    if (options.frames) frames = *options.frames;
    if (options.seconds) frames = static_cast<long long>(std::llround(*options.seconds * 60.0));

    std::unique_ptr<engine::World> world = app::MakeWorld(options);
    if (app::LoadFirstScene(*world, options)) return 1;

    for (long long f = 0; f < frames; ++f) world->Frame();
    world->prefs().Save();
    if (options.printPrefs) std::cout << world->prefs().DumpJson() << std::endl;
    return 0;
}
