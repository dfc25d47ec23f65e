// gobblerun-headless as CI and a player's bug report use it: the bot over levels from a fresh save, a run
// recorded and replayed, the scenario scripts and the saved values they end with, and the options.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppRun.h"
#include "platform/prefs/Prefs.h"
#include "tutorial/TutorialsSeen.h"

namespace {

using apptest::Headless;
using apptest::Quote;
using apptest::ReadText;
using apptest::Scratch;

// The members default to zero, so a line that cannot be read compares as a save with nothing in
// it.
struct Saved {
    long long coins = 0, level = 0, bonus = 0;
};

// Keeps the report lines in the order they were printed, so index 0 is the first level that ended.
// Other output, such as the JSON of --print-prefs, is skipped.
std::vector<std::string> LevelLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // With a start position of 0, rfind can match only at the very beginning of the line, so
        // this is a prefix test. A line with "level " further in is not taken.
        if (line.rfind("level ", 0) == 0) lines.push_back(line);
    }
    return lines;
}

// A line without the three values is recorded as a failure but does not end the test, because
// EXPECT is used in a helper that returns a value. The caller then gets zeros. The pattern accepts
// a minus sign for each number, as the bonus countdown can run below 0.
Saved SavedOn(const std::string& line) {
    static const std::regex kSaved("saved Coins=(-?\\d+) Level=(-?\\d+) BonusLevelCount=(-?\\d+)");
    std::smatch m;
    EXPECT_TRUE(std::regex_search(line, m, kSaved)) << line;
    // A match holds four entries: the whole text and the three groups. After a failed search there
    // are none, and std::stoll would throw on the empty groups, so this return has to come first.
    if (m.size() < 4) return {};
    return {std::stoll(m[1]), std::stoll(m[2]), std::stoll(m[3])};
}

// The JSON --print-prefs writes; the saved values as a key-value object.
nlohmann::json Prefs(const std::string& out) {
    // The object may follow other output, so parsing starts at the first brace. Output without a
    // brace gives an empty object, which IntOf() reads as all zeros. Text that does not parse
    // gives a discarded value instead of an exception, because the last argument turns exceptions
    // off.
    const size_t at = out.find('{');
    if (at == std::string::npos) return nlohmann::json::object();
    return nlohmann::json::parse(out.substr(at), nullptr, false);
}

// A key that was never written reads as 0, so a check against 0 passes for a missing key as well
// as for a stored zero.
long long IntOf(const nlohmann::json& prefs, const std::string& key) {
    return prefs.contains(key) ? prefs[key].get<long long>() : 0;
}

// Both runs are given the same save folder. The first plays and reports its values on each level
// line, and the second only opens the save, so the last comparisons show that the reported values
// had reached the disk.
TEST(HeadlessBot, PlaysTwoLevelsFromAFreshSaveAndASecondProcessReadsTheSameSave) {
    auto dir = Scratch();
    auto run = Headless(dir, dir / "save", "--bot --levels 2 --seed 7");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto lines = LevelLines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Printed levels count from 1 while the index counts from 0: the first line must start
        // with "level 1 layout ".
        EXPECT_EQ(lines[i].rfind("level " + std::to_string(i + 1) + " layout ", 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(" ending boss "), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(" won "), std::string::npos) << lines[i];
        // The saved Level counts up by one with each win from the fresh save's 0. The first line
        // already shows 1 and the second 2, so the save is advanced before the line is printed.
        EXPECT_EQ(SavedOn(lines[i]).level, static_cast<long long>(i + 1)) << lines[i];
    }
    const Saved last = SavedOn(lines.back());
    EXPECT_GT(last.coins, SavedOn(lines.front()).coins) << "the second claim pays too";

    // With --frames 0 no frame is played, so the printed values are those the first run left
    // behind.
    auto reread = Headless(dir, dir / "save", "--scene game --frames 0 --print-prefs");
    ASSERT_EQ(reread.status, 0) << reread.err;
    nlohmann::json prefs = Prefs(reread.out);
    EXPECT_EQ(IntOf(prefs, "Coins"), last.coins);
    EXPECT_EQ(IntOf(prefs, "Level"), last.level);
    EXPECT_EQ(IntOf(prefs, "BonusLevelCount"), last.bonus);
}

// Runs the bot does not win: exit status 1, and the line of a level that ended says how.
struct Lost {
    // Becomes the last part of the gtest name, so it may hold only letters, digits and
    // underscores.
    const char* what;
    const char* args;
    const char* ending;  // nullptr: no level ended
};

class HeadlessBotLoses : public ::testing::TestWithParam<Lost> {};

TEST_P(HeadlessBotLoses, ExitsWithOne) {
    auto dir = Scratch();
    auto run = Headless(dir, dir / "save", GetParam().args);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    auto lines = LevelLines(run.out);
    // With no ending expected there must be no level line at all. The return keeps the checks
    // below from indexing an empty list.
    if (!GetParam().ending) {
        EXPECT_TRUE(lines.empty()) << run.out;
        return;
    }
    // This has to be an ASSERT, since the lines after it read the first element.
    ASSERT_EQ(lines.size(), 1u) << run.out;
    // The blanks on both sides make the ending match as a whole word, not as part of a longer one.
    EXPECT_NE(lines[0].find(std::string(" ending ") + GetParam().ending + " "), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find(" lost "), std::string::npos) << lines[0];
}

// The first run is cut off after 300 frames, before its level is over, so it prints no level line.
// The second ends a level as "stuck". Both must give status 1, which sets them apart from refused
// options, whose status is 2.
INSTANTIATE_TEST_SUITE_P(Table, HeadlessBotLoses,
                         ::testing::Values(Lost{"LeftUnfinished", "--bot --levels 1 --frames 300", nullptr},
                                           Lost{"NoRunnerInTheScene", "--bot --scene demo", "stuck"}),
                         [](const ::testing::TestParamInfo<Lost>& info) { return info.param.what; });

// The played and the replayed run get separate save folders. Equal results therefore come from the
// recorded input and not from a save they share.
TEST(HeadlessBot, ARecordedRunReplaysToTheSameSaveAndFrame) {
    auto dir = Scratch();
    const std::string record = (dir / "run.txt").string();
    auto played =
        Headless(dir, dir / "played", "--bot --levels 1 --seed 5 --print-prefs --record " + Quote(record));
    ASSERT_EQ(played.status, 0) << played.err;
    const std::string script = ReadText(record);
    // The line breaks on both sides pin the whole header line: "# seed 51" would not pass for seed
    // 5.
    EXPECT_NE(script.find("\n# seed 5\n"), std::string::npos) << script.substr(0, 300);
    // The bot taps its buttons where they are drawn, as a person does: the record is touches.
    EXPECT_NE(script.find(" down 0 "), std::string::npos);
    EXPECT_EQ(script.find(" press "), std::string::npos);

    // The seed, scene and length come from the file.
    auto replayed = Headless(dir, dir / "replayed", "--print-prefs --script " + Quote(record));
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    // Both runs use --print-prefs, and their summary line is looked for on stderr. Without that
    // option, as in LogLevelTest.cpp, it is found on stdout.
    static const std::regex kRan("ran (\\d+) frames");
    std::smatch a, b;
    ASSERT_TRUE(std::regex_search(played.err, a, kRan)) << played.err;
    ASSERT_TRUE(std::regex_search(replayed.err, b, kRan)) << replayed.err;
    // The matches refer into played.err and replayed.err, so those strings must stay alive and
    // unchanged until this comparison is done.
    EXPECT_EQ(a[1], b[1]);
    nlohmann::json before = Prefs(played.out), after = Prefs(replayed.out);
    // Guards the comparison below: two runs that printed no values would both become empty objects
    // and compare as equal.
    EXPECT_GT(IntOf(before, "Coins"), 0);
    EXPECT_EQ(before, after);
}

// The development keys overwrite the saved coins and keys, so only a run started with --dev obeys them.
TEST(HeadlessApp, TheDevelopmentKeysWorkOnlyWithDev) {
    struct Case {
        const char* args;
        // The values expected at the end from a save that starts empty. Without --dev both keys
        // must have done nothing.
        long long coins, keys;
    };
    for (Case c : {Case{"", 0, 0}, Case{"--dev", 2000, 3}}) {
        SCOPED_TRACE(c.args);
        auto dir = Scratch();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the program reads it.
        std::ofstream(dir / "keys.txt") << "0.2 key a\n0.3 key k\n";
        auto run = Headless(dir, dir / "save",
                            std::string(c.args) + " --scene game --frames 30 --print-prefs --script " +
                                Quote((dir / "keys.txt").string()));
        ASSERT_EQ(run.status, 0) << run.err;
        nlohmann::json prefs = Prefs(run.out);
        EXPECT_EQ(IntOf(prefs, "Coins"), c.coins);
        EXPECT_EQ(IntOf(prefs, "Keys"), c.keys);
    }
}

// The expected text is only a fragment of the message, so the wording around it can change without
// breaking a case.
struct BadOptions {
    const char* args;
    const char* says;
};

class HeadlessBotOptions : public ::testing::TestWithParam<BadOptions> {};

TEST_P(HeadlessBotOptions, AreRefusedWithOneLine) {
    auto dir = Scratch();
    auto run = Headless(dir, dir / "save", GetParam().args);
    // Status 2 means the options were refused, and a run that was played but not won gives 1.
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    // The save's database is created when a run opens it, so its absence shows that the options
    // were refused before that point.
    EXPECT_FALSE(std::filesystem::exists(dir / "save" / "prefs.db")) << "nothing ran";
}

// The rows cover a value out of range, one that is no number and one left out, an option without
// the one it depends on, two pairs that contradict each other, and a folder given as the file to
// write.
INSTANTIATE_TEST_SUITE_P(
    Table, HeadlessBotOptions,
    ::testing::Values(BadOptions{"--bot --levels 0", "--levels needs a whole number of levels from 1"},
                      BadOptions{"--bot --levels many", "not 'many'"},
                      BadOptions{"--bot --levels", "--levels needs"},
                      BadOptions{"--levels 3", "it goes with --bot"},
                      BadOptions{"--bot --script x.txt", "--bot and --script both play the game"},
                      BadOptions{"--script a.txt --record a.txt", "would overwrite the --script"},
                      BadOptions{"--record /", "--record '/': is a folder"}));

// Each scenario script names the saved values it ends with ("# expect Coins=76 Level=1"), lines its
// output must hold ("# expect-output ...") and objects shown when it ends ("# expect-shown Canvas/dead").
class ScenarioScript : public ::testing::TestWithParam<std::string> {};

// Runs while gtest registers its tests, before any of them starts. A new script is picked up by
// its file name alone.
std::vector<std::string> Scenarios() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(GOBBLE_SOURCE_DIR "/data/scripts")) {
        const std::string name = entry.path().filename().string();
        // Both the prefix and the extension are required. The naming function at the end of the
        // file cuts off exactly these two parts and relies on this filter.
        if (name.rfind("scenario_", 0) == 0 && entry.path().extension() == ".txt") names.push_back(name);
    }
    // The order of a directory listing is unspecified, so sorting keeps the order of the tests the
    // same on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

// The object at "A/B/C" in a scene dump, or nullptr; `shown` says whether it and every parent are active.
const nlohmann::json* Dumped(const nlohmann::json& dump, const std::string& path, bool& shown) {
    shown = true;
    const nlohmann::json* list = &dump["objects"];
    const nlohmann::json* found = nullptr;
    // Each round takes one part of the path and looks it up among the children of the last object
    // found. For "Canvas/dead", 11 characters long, the first part ends at 6 and the next starts
    // at 7. No further slash is found, so min() gives 11, and start becomes 12, which ends the
    // loop.
    for (size_t start = 0; start <= path.size();) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, slash - start);
        found = nullptr;
        for (const auto& o : *list) {
            // The search does not stop at the first hit, so among siblings with the same name the
            // last one counts.
            if (o.value("name", "") == name) found = &o;
        }
        if (!found) return nullptr;
        // One inactive object on the way makes the result false for good. A dump entry without
        // "active" counts as active.
        shown = shown && found->value("active", true);
        if (found->contains("children")) list = &(*found)["children"];
        start = slash + 1;
    }
    return found;
}

// The script is read three times: here for the save header, by the program as its input, and after
// the run for the expectations. The program's exit status must be 0 before any expectation is
// looked at.
TEST_P(ScenarioScript, EndsWithTheSavedValuesItNames) {
    auto dir = Scratch();
    const std::string file = std::string(GOBBLE_SOURCE_DIR "/data/scripts/") + GetParam();
    const std::string dump = (dir / "dump.json").string();
    // "# save tutorials-seen": a returning player's save, so the run is not stopped by a tutorial popup.
    if (ReadText(file).find("\n# save tutorials-seen\n") != std::string::npos) {
        std::filesystem::create_directories(dir / "save");
        // The handle lives only in this block, so it is released before the program opens the same
        // database.
        std::unique_ptr<engine::Prefs> prefs = engine::Prefs::Open(dir / "save" / "prefs.db");
        ASSERT_NE(prefs, nullptr);
        tutorial_test::MarkTutorialsSeen(*prefs);
    }
    auto run =
        Headless(dir, dir / "save", "--print-prefs --dump " + Quote(dump) + " --script " + Quote(file));
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json prefs = Prefs(run.out);
    nlohmann::json scene = nlohmann::json::parse(ReadText(dump), nullptr, false);
    // Counts every expectation that was tested, so that a script with none, or with a misspelled
    // marker, fails at the end instead of passing unnoticed.
    int checks = 0;
    std::istringstream in(ReadText(file));
    for (std::string line; std::getline(in, line);) {
        // The blank after "expect" keeps this branch from taking the "# expect-output" and "#
        // expect-shown" lines. The number passed to substr in each branch is the length of its
        // marker: 9, 16 and 15.
        if (line.rfind("# expect ", 0) == 0) {
            std::istringstream pairs(line.substr(9));
            // Pairs are separated by white space, so "Coins=76 Level=1" gives two checks and a
            // value cannot contain a blank.
            for (std::string pair; pairs >> pair;) {
                const size_t eq = pair.find('=');
                ASSERT_NE(eq, std::string::npos) << line;
                const std::string key = pair.substr(0, eq);
                const double want = std::stod(pair.substr(eq + 1));
                // A script can expect 0 for a value that the run never saved.
                const double got = prefs.contains(key) ? prefs[key].get<double>() : 0.0;
                // Whole numbers and fractions share this check. The tolerance absorbs the rounding
                // of a value such as 0.3 that was held in single precision.
                EXPECT_NEAR(got, want, 1e-4) << key << " in " << prefs.dump();
                ++checks;
            }
        } else if (line.rfind("# expect-output ", 0) == 0) {
            EXPECT_NE(run.out.find(line.substr(16)), std::string::npos) << run.out;
            ++checks;
        } else if (line.rfind("# expect-shown ", 0) == 0) {
            bool shown = false;
            // An object that does not exist stops the test here, while one that exists but is
            // hidden fails the next check.
            ASSERT_NE(Dumped(scene, line.substr(15), shown), nullptr) << line;
            EXPECT_TRUE(shown) << line;
            ++checks;
        }
    }
    EXPECT_GT(checks, 0) << GetParam() << " names nothing it ends with";
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScenarioScript, ::testing::ValuesIn(Scenarios()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Drops the 9 characters of "scenario_" and the 4 of ".txt". A file
                             // "scenario_boss-win.txt" has 21 characters, which leaves 8,
                             // "boss-win", and the loop turns that into "boss_win".
                             std::string name = info.param.substr(9, info.param.size() - 9 - 4);
                             for (char& c : name) {
                                 // gtest allows only letters, digits and underscores here. The
                                 // cast matters because std::isalnum is undefined for negative
                                 // values. Two scripts whose names differ only in punctuation
                                 // would end up with the same test name, which gtest does not
                                 // accept.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
