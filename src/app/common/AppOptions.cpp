// Option parsing and world start-up shared by gobblerun and gobblerun-headless.
#include "app/common/AppOptions.h"
#include "app/common/PlatformHost.h"
#include "app/common/RegisterTypes.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <type_traits>
#include <utility>

#include "boss/BossTables.h"
#include "economy/SaveKeys.h"
#include "flow/CampaignTable.h"
#include "platform/core/Clock.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneDump.h"
#include "player/PlayerCustomization.h"
#include "player/WallRunTable.h"
#include "shop/ShopPrices.h"
#include "sdk/ADManager.h"
#include "tutorial/Tutorials.h"

namespace app {

namespace {

// Anything longer is a mistake, not a run: about 193 days of game time at 60 frames a second.
constexpr long long kMaxFrames = 1'000'000'000;
// The bound lets ParseOptions narrow the parsed count to the int field `levels` without losing
// digits.
constexpr long long kMaxLevels = 1'000'000;

// The whole text as a number from `lo` to `hi`: no spaces, no '+', no saturation of what does not fit.
template <class T>
bool ParseInRange(const std::string& text, T lo, T hi, T& out) {
    // std::from_chars stops at the first character it cannot use, so comparing its end pointer
    // with this one is what refuses trailing text: "12x" parses as 12 but stops at the x and
    // fails.
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // For floating-point types from_chars also accepts words such as "inf" and "nan"; these are
    // turned away before the range test. The integer versions skip this check at compile time.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(out)) return false;
    }
    // `out` may already hold a parsed number when this is false, for instance 0 for "0" with `lo`
    // 1, so callers use it only after a true result. A minus sign is read for signed types only,
    // so "-1" fails for a uint64_t instead of wrapping round.
    return !text.empty() && ec == std::errc() && p == end && out >= lo && out <= hi;
}

// Digits, with or without a minus: meant as a build index, whatever its range.
bool LooksLikeIndex(const std::string& text) {
    // `first` skips a leading minus, and the size test then asks for at least one digit: "-5"
    // counts as an index, while "-" alone and the empty string do not.
    const size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > first && text.find_first_not_of("0123456789", first) == std::string::npos;
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// "--frames needs ..., not 'many'": the error for a value that is missing or out of its range.
std::string Needs(const std::string& what, const std::string& value) {
    // An empty value leaves out the ", not ..." part, which covers both an option at the end of
    // the line and an argument that is itself empty.
    return what + (value.empty() ? "" : ", not " + Quoted(value));
}

}  // namespace

std::string UsageText(Program program) {
    std::string text = program == Program::Desktop ? "usage: gobblerun [options]\n"
                                                   : "usage: gobblerun-headless [options]\n";
    text +=
        "  --scene NAME|INDEX  scene to load by name or build index (default: build index 0)\n"
        "  --seed S            random seed (default 0)\n"
        "  --data DIR          save folder (default: $XDG_DATA_HOME/gobblerun)\n"
        "  --content DIR       game content folder (default: $GOBBLE_DATA, else the installed\n"
        "                      share/gobblerun/data beside the program, else the source tree's data/)\n"
        "  --log FILE          also write every log line to FILE\n"
        "  --log-level LEVEL   show log lines from LEVEL up on stderr: info (default), warning, error or\n"
        "                      none (the --log file still gets every line)\n"
        "  --script FILE       play the timed input in FILE (format: src/platform/input/InputScript.h)\n"
        "  --record FILE       write the run's input to FILE as a script that replays it (with --script)\n"
        "  --dev               development keys: A sets the saved coins to 2000, K the saved keys to 3\n"
        "                      (without --dev both keys do nothing)\n"
        "  --watch             reload a content file (layout, template, scene, table) changed on disk\n"
        "                      at the next level start, with one log line naming it (on with --edit)\n"
        "  --bot               a bot plays from the save: presses Start, steers, fights, claims\n"
        "  --edit              edit the layout of a level (the game scene, on a save of its own unless\n"
        "                      --data names one); scripts' edit lines drive it\n"
        "  --level N           with --edit: the level whose layout to edit, 1 to 1000 (default 1)\n";
    if (program == Program::Headless) {
        text +=
            "  --frames N          frames to run, up to 1000000000 (default 600)\n"
            "  --seconds S         run S seconds of frames instead (at 60 frames per second)\n"
            "  --print-prefs       print every saved key and value as JSON at exit\n"
            "  --levels N          levels the bot plays, 1 to 1000000 (default 1); one line per level\n"
            "  --dump FILE         write the live scene as JSON scene data to FILE when the run ends\n"
            "At the end of a run one line on stdout (stderr with --print-prefs) says how many frames of\n"
            "which scene ran and where the save is.\n";
    } else {
        text +=
            "  --width W, --height H  window size in pixels (default 540 x 960)\n"
            "  --screenshot FILE   play --frames N frames (default 1) at the fixed frame time, draw the "
            "last\n"
            "                      one, write it as a PNG and exit (no window is shown)\n"
            "  --frames N          without --screenshot: close the window after N frames\n";
    }
    return text;
}

engine::Status ParseOptions(int argc, char** argv, Program program, AppOptions& out) {
    const bool desktop = program == Program::Desktop;
    bool levelsGiven = false;
    bool levelGiven = false;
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
        uint64_t seed = 0;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--dev") {
            out.dev = true;
        } else if (a == "--watch") {
            out.watch = true;
        } else if (a == "--edit") {
            out.edit = true;
        } else if (a == "--level") {
            if (!next() || !ParseInRange(value, 1LL, 1000LL, n))
                return Needs("--level needs a level number from 1 to 1000", value);
            out.editLevel = static_cast<int>(n);
            levelGiven = true;
        } else if (a == "--print-prefs" && !desktop) {
            out.printPrefs = true;
        } else if (a == "--bot") {
            out.bot = true;
        } else if (a == "--levels" && !desktop) {
            if (!next() || !ParseInRange(value, 1LL, kMaxLevels, n))
                return Needs(
                    "--levels needs a whole number of levels from 1 to " + std::to_string(kMaxLevels), value);
            out.levels = static_cast<int>(n);
            levelsGiven = true;
        } else if (a == "--dump" && !desktop) {
            if (!next()) return a + " needs a file";
            out.dumpFile = value;
        } else if (a == "--scene" || a == "--data" || a == "--content" || a == "--log" || a == "--script" ||
                   a == "--record" || (a == "--screenshot" && desktop)) {
            if (!next()) return a + " needs a value";
            int index = 0;
            if (a == "--scene" && LooksLikeIndex(value) && !ParseInRange(value, 0, INT_MAX, index))
                return "--scene " + Quoted(value) + ": a build index is a whole number from 0 to " +
                       std::to_string(INT_MAX);
            if (a == "--scene") out.scene = value;
            if (a == "--data") out.dataDir = value;
            if (a == "--content") out.contentDir = value;
            if (a == "--log") out.logFile = value;
            if (a == "--script") out.scriptFile = value;
            if (a == "--record") out.recordFile = value;
            if (a == "--screenshot") out.screenshot = value;
        } else if (a == "--log-level") {
            if (!next() || (value != "info" && value != "warning" && value != "error" && value != "none"))
                return Needs("--log-level needs info, warning, error or none", value);
            out.logQuiet = value == "none";
            out.logLevel = value == "warning" ? engine::LogLevel::Warning
                           : value == "error" ? engine::LogLevel::Error
                                              : engine::LogLevel::Info;
        } else if (a == "--frames") {
            if (!next() || !ParseInRange(value, 0LL, kMaxFrames, n))
                return Needs(
                    "--frames needs a whole number of frames from 0 to " + std::to_string(kMaxFrames), value);
            out.frames = n;
        } else if (a == "--seconds" && !desktop) {
            if (!next() || !ParseInRange(value, 0.0, static_cast<double>(kMaxFrames) / 60.0, d))
                return Needs(
                    "--seconds needs a number of seconds from 0 to " + std::to_string(kMaxFrames / 60),
                    value);
            out.seconds = d;
        } else if (a == "--seed") {
            if (!next() || !ParseInRange(value, uint64_t{0}, UINT64_MAX, seed))
                return Needs("--seed needs a whole number from 0 to " + std::to_string(UINT64_MAX), value);
            out.seed = seed;
            out.seedGiven = true;
        } else if ((a == "--width" || a == "--height") && desktop) {
            if (!next() || !ParseInRange(value, 16LL, 16384LL, n))
                return Needs(a + " needs a size in pixels from 16 to 16384", value);
            (a == "--width" ? out.width : out.height) = static_cast<int>(n);
        } else {
            return "unknown option " + a;
        }
    }
    if (out.frames && out.seconds) return "--frames and --seconds both set the length of the run: give one";
    if (levelGiven && !out.edit) return "--level is the level to edit: it goes with --edit";
    // The editor watches its content: a template or table changed on disk is read again when the scene
    // next loads (a play and the return from it).
    if (out.edit) out.watch = true;
    if (out.edit && out.bot) return "--edit and --bot both drive the game: give one";
    if (out.edit && !out.scene.empty() && out.scene != "game")
        return "--edit edits a level of the game scene, not scene " + Quoted(out.scene);
    if (out.edit) out.scene = "game";
    if (levelsGiven && !out.bot) return "--levels is the number of levels the bot plays: it goes with --bot";
    if (out.bot && !out.scriptFile.empty()) return "--bot and --script both play the game: give one";
    if (!out.recordFile.empty() && out.recordFile == out.scriptFile)
        return "--record " + Quoted(out.recordFile) + " would overwrite the --script it plays";
    return std::nullopt;
}

AppLogSink::AppLogSink(const AppOptions& options)
    : toFile_(!options.logFile.empty()), least_(options.logLevel), quiet_(options.logQuiet) {
    if (toFile_) out_.open(options.logFile, std::ios::out | std::ios::trunc);
    previous_ = engine::Log::SetSink(this);
}

AppLogSink::~AppLogSink() {
    engine::Log::SetSink(previous_);
}

void AppLogSink::Write(engine::LogLevel level, std::string_view text) {
    if (!quiet_ && (!least_ || level >= *least_)) stderr_.Write(level, text);
    if (!toFile_ || !out_) return;
    out_ << '[' << engine::LogLevelName(level) << "] " << text << '\n';
    // A killed or crashing run still leaves every line it wrote.
    out_.flush();
}

std::filesystem::path InstalledContentDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    const std::filesystem::path data = exe.parent_path().parent_path() / "share" / "gobblerun" / "data";
    return std::filesystem::is_directory(data / "scenes", ec) ? data : std::filesystem::path();
}

std::unique_ptr<engine::World> MakeWorld(const AppOptions& options) {
    RegisterTypes();
    engine::WorldOptions wo;
    wo.contentDir = options.contentDir;
    // An installed game (cmake --install, or the unpacked archive, wherever it was moved) plays the
    // content installed beside it; a build tree's program has none there and plays the checkout's.
    const char* env = std::getenv("GOBBLE_DATA");
    if (wo.contentDir.empty() && !(env && *env)) wo.contentDir = InstalledContentDir();
    wo.seed = options.seed;
    std::filesystem::path folder =
        options.dataDir.empty() ? engine::Prefs::DefaultFolder() : std::filesystem::path(options.dataDir);
    wo.prefs = engine::Prefs::Open(folder / "prefs.db");
    // Balances the game only ever adds to or resets: a negative one is an edited save, read as none.
    for (std::string_view count : {SaveKeys::kCoins, SaveKeys::kKeys}) wo.prefs->SetLeast(count, 0);
    auto world = std::make_unique<engine::World>(std::move(wo));
    if (options.hour) world->clock().SetHourForTest(*options.hour);
    if (options.watch) world->resources().Watch(*world);
    PlayerCustomization::DevKeysOn(*world) = options.dev;
    // Both programs, so that a run recorded in the window replays the same in the headless runner.
    ADManager::SelfClosingCards(*world) = true;
    // On a phone the SDK's calls go to the native side the entry found at load.
    InstallPlatformHost(*world);
    if (options.tutorialsSeen) {
        Tutorials::MarkAllSeen(world->prefs());
        engine::Log::Info("The script's '# save tutorials-seen': every tutorial is marked seen in the save");
    }
    // Input goes first among the services, so that the UI (made when a scene brings a canvas) reads this
    // frame's touches rather than last frame's.
    engine::Input::Of(*world);
    return world;
}

engine::Status LoadTables(engine::World& world) {
    // A folder of loose scenes (no tables/ at all) plays no level; should one ask for a table, it says
    // then that the table is missing.
    std::error_code ec;
    if (!std::filesystem::is_directory(world.contentDir() / "tables", ec)) return engine::Status::Ok();
    // Each logs its own fault as it is read.
    const BossTables& bosses = BossTables::Of(world);
    for (const std::string* error : {&bosses.boss().error(), &bosses.ragdoll().error(),
                                     &CampaignTable::Of(world).error(), &WallRunTable::Of(world).error(),
                                     &ShopPrices::Of(world).error()}) {
        if (!error->empty()) return *error;
    }
    // A level without a fight ends in a wall run; without a wait it would stop at a random moment, and
    // the layout's row of walls is built for its wait.
    const WallRunTable& waits = WallRunTable::Of(world);
    if (bosses.boss().period() == waits.period()) {
        for (int32_t level = 0; level < waits.period(); ++level) {
            if (bosses.boss().RowFor(level) || waits.waits().count(level)) continue;
            std::string error = WallRunTable::FileIn(world.contentDir()).string();
            error += ": \"waits\": no wait for level ";
            error += std::to_string(level);
            error += ", which has no boss fight in boss.json and ends in a wall run";
            engine::Log::Error(error);
            return error;
        }
    }
    return engine::Status::Ok();
}

engine::Status LoadFirstScene(engine::World& world, const AppOptions& options) {
    if (engine::Status bad = LoadTables(world); !bad.ok()) return bad;
    int index = 0;
    if (options.scene.empty()) return world.LoadSceneNow(0);
    // ParseOptions has refused an index out of range, so digits here are an index that fits.
    if (ParseInRange(options.scene, 0, INT_MAX, index)) return world.LoadSceneNow(index);
    return world.LoadSceneNow(options.scene);
}

engine::Status CheckPaths(const AppOptions& options) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto folder = [&](const std::string& path) { return fs::is_directory(path, ec); };
    // A save folder that does not exist yet is made; a file in its place is a mistake.
    if (!options.dataDir.empty() && fs::exists(options.dataDir, ec) && !folder(options.dataDir))
        return "--data " + Quoted(options.dataDir) + ": is a file, not a folder";
    if (!options.contentDir.empty() && !folder(options.contentDir))
        return "--content " + Quoted(options.contentDir) + ": no such folder";
    for (const auto& [option, file] :
         {std::pair<const char*, const std::string&>{"--script", options.scriptFile},
          {"--log", options.logFile},
          {"--record", options.recordFile},
          {"--screenshot", options.screenshot}}) {
        if (!file.empty() && folder(file))
            return std::string(option) + " " + Quoted(file) + ": is a folder, not a file";
    }
    return std::nullopt;
}

std::optional<int> StartUp(int argc, char** argv, Program program, AppOptions& options,
                           std::unique_ptr<AppLogSink>& log) {
    const char* name = program == Program::Desktop ? "gobblerun" : "gobblerun-headless";
    // Help wins over everything else on the line, and nothing is printed before or after it.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            std::fputs(UsageText(program).c_str(), stdout);
            std::fflush(stdout);
            return 0;
        }
    }
    engine::Status error = ParseOptions(argc, argv, program, options);
    if (!error) error = CheckPaths(options);
    if (error) {
        std::fprintf(stderr, "%s: %s (see %s --help)\n", name, error->c_str(), name);
        return 2;
    }
    if (!options.dumpFile.empty()) {
        if (std::string why = engine::CheckDumpPath(options.dumpFile); !why.empty()) {
            std::fprintf(stderr, "the dump file %s %s\n", options.dumpFile.c_str(), why.c_str());
            return 2;
        }
    }
    log = std::make_unique<AppLogSink>(options);
    if (!log->ok()) {
        log.reset();
        std::fprintf(stderr, "%s: --log %s: cannot be written\n", name, Quoted(options.logFile).c_str());
        return 2;
    }
    return std::nullopt;
}

bool ReadScript(AppOptions& options, std::optional<engine::InputScript>& out) {
    out.reset();
    if (options.scriptFile.empty()) return true;
    std::string error;
    out = engine::InputScript::LoadFile(options.scriptFile, error);
    // The error names the file already.
    if (!out) {
        engine::Log::Error("Input script " + error);
        return false;
    }
    // A recorded run names its seed, scene and length in comment lines; what the command line says wins.
    std::ifstream in(options.scriptFile);
    std::string line;
    while (std::getline(in, line)) {
        auto value = [&](std::string_view key) -> std::optional<std::string> {
            const std::string head = "# " + std::string(key) + " ";
            if (line.rfind(head, 0) != 0) return std::nullopt;
            return line.substr(head.size());
        };
        uint64_t seed = 0;
        long long frames = 0;
        int hour = 0;
        if (auto v = value("seed");
            v && !options.seedGiven && ParseInRange(*v, uint64_t{0}, UINT64_MAX, seed))
            options.seed = seed;
        if (auto v = value("scene"); v && options.scene.empty()) options.scene = *v;
        // Missions count only from six local hours after their last claim: a run that counts them names
        // the hour it plays at.
        if (auto v = value("hour"); v && ParseInRange(*v, 0, 23, hour)) options.hour = hour;
        // A run past the tutorials' trigger zones that presses nothing to close their popups.
        if (line == "# save tutorials-seen") options.tutorialsSeen = true;
        if (auto v = value("frames");
            v && !options.frames && !options.seconds && ParseInRange(*v, 0LL, kMaxFrames, frames))
            options.frames = frames;
    }
    return true;
}

}  // namespace app
