// Option parsing and world start-up shared by gobblerun and gobblerun-headless.
#include "app/common/AppOptions.h"

#include <cstdio>
#include <cstdlib>

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneDump.h"

namespace app {

namespace {

bool ParseInt(const std::string& text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && end && *end == '\0';
}

bool ParseNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

}  // namespace

std::string UsageText(Program program) {
    std::string text = program == Program::Desktop ? "usage: gobblerun [options]\n"
                                                   : "usage: gobblerun-headless [options]\n";
    text +=
        "  --scene NAME|INDEX  scene to load by name or build index (default: build index 0)\n"
        "  --seed S            random seed (default 0)\n"
        "  --data DIR          save folder (default: $XDG_DATA_HOME/gobblerun)\n"
        "  --content DIR       game content folder (default: $GOBBLE_DATA or the source tree's data/)\n"
        "  --log FILE          also write every log line to FILE\n"
        "  --script FILE       play the timed input in FILE (format: src/platform/input/InputScript.h)\n";
    if (program == Program::Headless) {
        text +=
            "  --frames N          frames to run (default 600)\n"
            "  --seconds S         run S seconds of frames instead (at 60 frames per second)\n"
            "  --print-prefs       print every saved key and value as JSON at exit\n"
            "  --dump FILE         write the live scene as JSON scene data to FILE when the run ends\n";
    } else {
        text +=
            "  --width W, --height H  window size in pixels (default 540 x 960)\n"
            "  --screenshot FILE   render --frames N frames (default 1) at the fixed frame time, write the "
            "last\n"
            "                      one as a PNG and exit (no window is shown)\n"
            "  --frames N          without --screenshot: close the window after N frames\n";
    }
    return text;
}

std::optional<std::string> ParseOptions(int argc, char** argv, Program program, AppOptions& out) {
    const bool desktop = program == Program::Desktop;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string value;
        auto next = [&]() -> bool {
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        long long n = 0;
        double d = 0;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--print-prefs" && !desktop) {
            out.printPrefs = true;
        } else if (a == "--dump" && !desktop) {
            if (!next()) return a + " needs a file";
            out.dumpFile = value;
        } else if (a == "--scene" || a == "--data" || a == "--content" || a == "--log" || a == "--script" ||
                   (a == "--screenshot" && desktop)) {
            if (!next()) return a + " needs a value";
            if (a == "--scene") out.scene = value;
            if (a == "--data") out.dataDir = value;
            if (a == "--content") out.contentDir = value;
            if (a == "--log") out.logFile = value;
            if (a == "--script") out.scriptFile = value;
            if (a == "--screenshot") out.screenshot = value;
        } else if (a == "--frames") {
            if (!next() || !ParseInt(value, n) || n < 0)
                return "--frames needs a whole number of frames, 0 or more";
            out.frames = n;
        } else if (a == "--seconds" && !desktop) {
            if (!next() || !ParseNumber(value, d) || d < 0)
                return "--seconds needs a number of seconds, 0 or more";
            out.seconds = d;
        } else if (a == "--seed") {
            if (!next() || !ParseInt(value, n)) return "--seed needs a whole number";
            out.seed = static_cast<uint64_t>(n);
        } else if ((a == "--width" || a == "--height") && desktop) {
            if (!next() || !ParseInt(value, n) || n < 16 || n > 16384)
                return a + " needs a size in pixels (16 to 16384)";
            (a == "--width" ? out.width : out.height) = static_cast<int>(n);
        } else {
            return "unknown option " + a;
        }
    }
    return std::nullopt;
}

FileLogSink::FileLogSink(const std::string& file) : out_(file, std::ios::out | std::ios::trunc) {
    previous_ = engine::Log::SetSink(this);
}

FileLogSink::~FileLogSink() {
    engine::Log::SetSink(previous_);
}

void FileLogSink::Write(engine::LogLevel level, std::string_view text) {
    stderr_.Write(level, text);
    if (!out_) return;
    out_ << '[' << engine::LogLevelName(level) << "] " << text << '\n';
    // A killed or crashing run still leaves every line it wrote.
    out_.flush();
}

std::unique_ptr<engine::World> MakeWorld(const AppOptions& options) {
    engine::WorldOptions wo;
    wo.contentDir = options.contentDir;
    wo.seed = options.seed;
    std::filesystem::path folder =
        options.dataDir.empty() ? engine::Prefs::DefaultFolder() : std::filesystem::path(options.dataDir);
    wo.prefs = engine::Prefs::Open(folder / "prefs.db");
    auto world = std::make_unique<engine::World>(std::move(wo));
    // Input goes first among the services, so that the UI (made when a scene brings a canvas) reads this
    // frame's touches rather than last frame's.
    engine::Input::Of(*world);
    return world;
}

std::optional<std::string> LoadFirstScene(engine::World& world, const AppOptions& options) {
    long long index = 0;
    if (options.scene.empty()) return world.LoadSceneNow(0);
    if (ParseInt(options.scene, index)) return world.LoadSceneNow(static_cast<int>(index));
    return world.LoadSceneNow(options.scene);
}

std::optional<int> StartUp(int argc, char** argv, Program program, AppOptions& options,
                           std::unique_ptr<FileLogSink>& logFile) {
    if (auto error = ParseOptions(argc, argv, program, options)) {
        std::fprintf(stderr, "%s\n%s", error->c_str(), UsageText(program).c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText(program).c_str(), stdout);
        return 0;
    }
    if (!options.dumpFile.empty()) {
        if (std::string why = engine::CheckDumpPath(options.dumpFile); !why.empty()) {
            std::fprintf(stderr, "the dump file %s %s\n", options.dumpFile.c_str(), why.c_str());
            return 2;
        }
    }
    if (!options.logFile.empty()) {
        logFile = std::make_unique<FileLogSink>(options.logFile);
        if (!logFile->ok()) {
            std::fprintf(stderr, "cannot write the log file %s\n", options.logFile.c_str());
            return 2;
        }
    }
    return std::nullopt;
}

bool ReadScript(const AppOptions& options, std::optional<engine::InputScript>& out) {
    out.reset();
    if (options.scriptFile.empty()) return true;
    std::string error;
    out = engine::InputScript::LoadFile(options.scriptFile, error);
    if (!out) engine::Log::Error("Input script " + options.scriptFile + ": " + error);
    return out.has_value();
}

}  // namespace app
