// gobblerun-headless: the game's world with no window and no sound, for bots, scripts and benchmarks.
// Loads a scene by name or build index and runs a number of frames at a fixed frame time.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace {

void Usage() {
    std::puts(
        "usage: gobblerun-headless [options]\n"
        "  --scene NAME|INDEX  scene to load by name or build index (default: build index 0)\n"
        "  --frames N          frames to run (default 600)\n"
        "  --seconds S         run S seconds of frames instead (at 60 frames per second)\n"
        "  --seed S            random seed (default 0)\n"
        "  --data DIR          save folder (default: $XDG_DATA_HOME/gobblerun)\n"
        "  --content DIR       game content folder (default: $GOBBLE_DATA or the source tree's data/)\n"
        "  --print-prefs       print every saved key and value as JSON at exit");
}

bool ParseInt(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene;
    long long frames = 600;
    long long seed = 0;
    std::string dataDir;
    std::string contentDir;
    bool printPrefs = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs %s\n", a.c_str(), what);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--scene") {
            scene = next("a scene name or index");
        } else if (a == "--frames") {
            if (!ParseInt(next("a number"), frames) || frames < 0)
                return std::fprintf(stderr, "bad --frames\n"), 2;
        } else if (a == "--seconds") {
            char* end = nullptr;
            const char* v = next("a number");
            double s = std::strtod(v, &end);
            if (!end || *end || s < 0) return std::fprintf(stderr, "bad --seconds\n"), 2;
            frames = static_cast<long long>(s * 60.0 + 0.5);
        } else if (a == "--seed") {
            if (!ParseInt(next("a number"), seed)) return std::fprintf(stderr, "bad --seed\n"), 2;
        } else if (a == "--data") {
            dataDir = next("a folder");
        } else if (a == "--content") {
            contentDir = next("a folder");
        } else if (a == "--print-prefs") {
            printPrefs = true;
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            Usage();
            return 2;
        }
    }

    engine::WorldOptions options;
    options.contentDir = contentDir;
    options.seed = static_cast<uint64_t>(seed);
    std::filesystem::path folder =
        dataDir.empty() ? engine::Prefs::DefaultFolder() : std::filesystem::path(dataDir);
    options.prefs = engine::Prefs::Open(folder / "prefs.db");
    engine::World world(std::move(options));

    long long index = 0;
    std::optional<std::string> error;
    if (scene.empty()) {
        error = world.LoadSceneNow(0);
    } else if (ParseInt(scene.c_str(), index)) {
        error = world.LoadSceneNow(static_cast<int>(index));
    } else {
        error = world.LoadSceneNow(scene);
    }
    if (error) return 1;

    for (long long f = 0; f < frames; ++f) world.Frame();
    world.prefs().Save();
    if (printPrefs) std::cout << world.prefs().DumpJson() << std::endl;
    return 0;
}
