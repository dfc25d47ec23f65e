// gobblerun-headless: the game's world with no window and no sound, for bots, scripts and benchmarks.
// Loads a scene by name or build index and runs frames at the fixed frame time (until the game quits),
// optionally playing a script of timed input (format: platform/input/InputScript.h) and writing the live
// scene to a file at the end (--dump), and ends with one line saying how many frames of which scene ran
// and where the save is. A script's native messages print the handler each one reached. With --bot a bot
// plays --levels N levels and prints one line per level; --record writes the run's input as a script that
// replays it. Exit status: 0 after a clean run (with --bot: every level won), 1 when an error stops the
// game (the scene does not load, the dump cannot be written) or the bot loses a level, 2 for bad options
// or a bad script.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "app/bot/Bot.h"
#include "app/common/AppOptions.h"
#include "app/common/InputRecorder.h"
#include "app/headless/RunHeadless.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneDump.h"
#include "platform/services/Device.h"
#include "sdk/OrbiSDKCallback.h"

namespace {

// The most frames a bot run takes unless told: a thousand levels of four minutes each.
constexpr long long kBotFrameCap = 1000LL * 60 * 240;

// The process's resident memory, in kilobytes: the soak checks it stays flat.
long ResidentKb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

}  // namespace

int app::RunHeadless(int argc, char** argv) {
    app::AppOptions options;
    std::unique_ptr<app::AppLogSink> log;
    if (auto status = app::StartUp(argc, argv, app::Program::Headless, options, log)) return *status;

    // A recorded script may say how long its run was: read it before the length is settled.
    std::optional<engine::InputScript> script;
    if (!app::ReadScript(options, script)) return 2;

    long long frames = 600;
    if (options.frames) frames = *options.frames;
    if (options.seconds) frames = static_cast<long long>(std::llround(*options.seconds * 60.0));

    // The bot plays the game scene unless told otherwise.
    if (options.bot && options.scene.empty()) options.scene = "game";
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

    std::unique_ptr<app::InputRecorder> recorder;
    if (!options.recordFile.empty()) {
        recorder = std::make_unique<app::InputRecorder>(options.recordFile, options, world->sceneName());
        if (!recorder->ok()) {
            engine::Log::Error("--record '" + options.recordFile + "': cannot be written");
            return 2;
        }
    }
    std::unique_ptr<bot::Bot> player;
    if (options.bot) player = std::make_unique<bot::Bot>(*world);
    // The bot plays until its levels are over; the frame limit then only applies when given.
    if (options.bot && !options.frames && !options.seconds) frames = kBotFrameCap;

    long long ran = 0;
    int levels = 0;
    bool lost = false;
    while (ran < frames) {
        if (player) player->Step();
        world->Frame();
        ++ran;
        if (recorder) recorder->AfterFrame(engine::Input::Of(*world), static_cast<uint64_t>(ran));
        if (engine::Device::Of(*world).quitRequested()) break;
        // A level that cannot load stops the run: the error line is already in the log.
        if (world->failedSceneLoad()) return 1;
        if (!player) continue;
        if (auto report = player->TakeReport()) {
            ++levels;
            // With --print-prefs stdout carries the JSON alone.
            std::FILE* lines = options.printPrefs ? stderr : stdout;
            std::fprintf(lines, "%s rss_kb %ld objects %zu\n", bot::FormatReport(*report).c_str(),
                         ResidentKb(), world->objectCount());
            std::fflush(lines);
            if (!report->won) lost = true;
            if (lost || levels >= options.levels) break;
        }
    }
    if (recorder) recorder->Finish(static_cast<uint64_t>(ran));
    if (player && levels < options.levels) lost = true;
    world->prefs().Save();
    if (engine::Status dumped = options.dumpFile.empty() ? engine::Status::Ok()
                                                         : engine::WriteSceneDump(*world, options.dumpFile);
        !dumped.ok()) {
        engine::Log::Error(dumped.error());
        return 1;
    }
    // With --print-prefs stdout carries the JSON alone, for a script to read.
    std::FILE* summary = options.printPrefs ? stderr : stdout;
    std::fprintf(summary, "ran %lld frame%s (%.1f s) of scene '%s'; save: %s\n", ran, ran == 1 ? "" : "s",
                 static_cast<double>(ran) / 60.0, world->sceneName().c_str(), world->prefs().label().c_str());
    std::fflush(summary);
    if (options.printPrefs) std::cout << world->prefs().DumpJson() << std::endl;
    return lost ? 1 : 0;
}

// The phone's library runs the same loop from its Java entry and has no main of its own.
#ifndef GOBBLE_LIBRARY_ENTRY
int main(int argc, char** argv) {
    return app::RunHeadless(argc, argv);
}
#endif
