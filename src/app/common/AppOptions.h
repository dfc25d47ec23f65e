// Command-line options and start-up shared by the two programs (the window and the headless runner):
// the save folder, the content folder, the first scene, the log file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Status.h"
#include "platform/core/World.h"
#include "platform/input/InputScript.h"

namespace app {

struct AppOptions {
    std::string scene;  // a name or a build index; empty: build index 0
    std::optional<long long> frames;
    std::optional<double> seconds;
    uint64_t seed = 0;
    // The local hour the game reads (missions reopen by it), fixed by a script's "# hour H"; none: the
    // system's.
    std::optional<int> hour;
    // A script's "# save tutorials-seen": the save is a returning player's, every tutorial already seen.
    bool tutorialsSeen = false;
    std::string dataDir;
    std::string contentDir;
    std::string logFile;
    // The least level of log line shown on stderr (--log-level); none: every line. The --log file still
    // gets every line.
    std::optional<engine::LogLevel> logLevel;
    bool logQuiet = false;  // --log-level none: nothing on stderr
    std::string scriptFile;
    // Every frame's input is written here as a script that replays the run (both programs).
    std::string recordFile;
    // Which of the options a replayed script may fill in were given on the command line.
    bool seedGiven = false;
    bool printPrefs = false;
    // The development keys (A: 2000 coins, K: 3 keys) work; without it they are ignored.
    bool dev = false;
    // The headless runner only: a bot plays this many levels from the save.
    bool bot = false;
    int levels = 1;
    std::string dumpFile;  // the headless runner only: the live scene as JSON when the run ends
    // The window only.
    std::string screenshot;
    int width = 540;
    int height = 960;
    bool help = false;
};

enum class Program { Headless, Desktop };

// Parses argv. Returns the error text for a bad or unknown option.
engine::Status ParseOptions(int argc, char** argv, Program program, AppOptions& out);
// The error text for a path option that names the wrong kind of thing (a folder given as a file...).
engine::Status CheckPaths(const AppOptions& options);
std::string UsageText(Program program);

// The programs' log: lines from --log-level up on stderr, and every line in the --log file when there is
// one.
class AppLogSink : public engine::LogSink {
public:
    // Installs itself; `ok()` is false when the file cannot be written.
    explicit AppLogSink(const AppOptions& options);
    ~AppLogSink() override;
    AppLogSink(const AppLogSink&) = delete;
    AppLogSink& operator=(const AppLogSink&) = delete;
    bool ok() const { return !toFile_ || out_.good(); }
    void Write(engine::LogLevel level, std::string_view text) override;

private:
    bool toFile_;
    std::ofstream out_;
    engine::StderrLogSink stderr_;
    std::optional<engine::LogLevel> least_;
    bool quiet_;
    engine::LogSink* previous_;
};

// The start every program shares: prints the usage for --help (exit 0), parses and checks argv into
// `options` (one error line and exit 2 when it is bad), and installs the log (with its file) into `log`.
// Returns the exit status when the program should stop now.
std::optional<int> StartUp(int argc, char** argv, Program program, AppOptions& options,
                           std::unique_ptr<AppLogSink>& log);

// The content an installed program plays: PREFIX/share/gobblerun/data for a program in PREFIX/bin, when
// that folder has scenes; empty otherwise (a program in the build tree).
std::filesystem::path InstalledContentDir();
// The world for these options: the save store in the data folder, the content folder (given, else
// $GOBBLE_DATA, else the installed one, else the source tree's), the seed.
std::unique_ptr<engine::World> MakeWorld(const AppOptions& options);
// Loads the first scene (by name or build index). Returns the error text on failure.
engine::Status LoadFirstScene(engine::World& world, const AppOptions& options);

// Reads the --script file into `out` (left empty without one). A recorded script's header fills in the
// seed, the scene and the number of frames the command line left out, and its "# hour H" the local hour
// the game reads, and its "# save tutorials-seen" marks every tutorial seen in the save before the first
// scene loads. False, with the error logged, when the file cannot be read or parsed: the program then
// exits with status 2.
bool ReadScript(AppOptions& options, std::optional<engine::InputScript>& out);

}  // namespace app
