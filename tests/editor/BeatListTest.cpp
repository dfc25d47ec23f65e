// The beat list: read and written back line for line, edits touching only their own lines, and bad lines
// named by file, line and word.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/BeatList.h"
#include "platform/scene/Reflection.h"

using editor::Beat;
using editor::BeatList;

namespace {

// Copies the whole stream buffer, so line ends and the last newline stay in the text for exact
// comparisons. A fixture that cannot be opened gives an empty string, which shows up later as a
// wrong beat count.
std::string ReadFixture() {
    std::ifstream in(std::filesystem::path(GOBBLE_TEST_DATA_DIR) / "editor" / "Small.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Drops the newline of each line, so a text with and one without a final newline give the same
// list; differences there need a comparison of the whole text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string l; std::getline(s, l);) out.push_back(l);
    return out;
}

// The lines of `after` that differ from `before`, both as a list of "-old"/"+new" pairs when the line
// counts match, or the whole text otherwise.
std::vector<std::string> ChangedLines(const std::string& before, const std::string& after) {
    auto a = Lines(before), b = Lines(after);
    std::vector<std::string> out;
    // Both texts are walked together with one line of lookahead, which is enough for edits that
    // touch a single line at a time.
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            ++i, ++j;
        } else if (j + 1 < b.size() && i < a.size() && a[i] == b[j + 1]) {
            // The current old line turns up one line later in the new text, so the new line here
            // was inserted. Old X, Y against new X, N, Y gives just "+N".
            out.push_back("+" + b[j++]);
        } else if (i + 1 < a.size() && j < b.size() && a[i + 1] == b[j]) {
            out.push_back("-" + a[i++]);
        } else {
            // No match one line ahead: the two lines count as a replacement, old first. Once one
            // text has run out only the other advances, so the loop still ends.
            if (i < a.size()) out.push_back("-" + a[i++]);
            if (j < b.size()) out.push_back("+" + b[j++]);
        }
    }
    return out;
}

// A failed parse is recorded as a test failure and yields an empty list, so callers never
// dereference an empty optional.
BeatList Small() {
    std::string error;
    auto list = BeatList::Parse(ReadFixture(), "Small.txt", error);
    EXPECT_TRUE(list) << error;
    return list ? *list : BeatList{};
}

}  // namespace

TEST(BeatListTest, ReadsTheFixtureAndWritesItBackUnchanged) {
    const std::string text = ReadFixture();
    BeatList list = Small();
    EXPECT_EQ(list.Write(), text);
    ASSERT_EQ(list.size(), 8u);
    const auto beats = list.beats();
    EXPECT_EQ(beats[1]->kind, "fruit");
    EXPECT_EQ(beats[1]->arg, "Apple");
    EXPECT_EQ(beats[1]->Number("count", 0), 6);
    // Keys not given take their kind's default.
    EXPECT_EQ(beats[2]->Number("step", 0), 3);
    // This beat's line is "z 60: coins, lane -2.8, count 4" with no step, so the 2 is the default
    // for coins, where the beat above gets 3.
    EXPECT_EQ(beats[4]->Number("step", 0), 2);
    EXPECT_EQ(beats[3]->lane(), 0);
    EXPECT_EQ(beats[4]->lane(), -2.8);
    EXPECT_EQ(beats[7]->arg, "Level/Crusher");
    EXPECT_EQ(list.Header("path"), "Untagged");
    EXPECT_EQ(list.Header("ending"), "boss");
    // A header missing from the list comes back as no value, not as an empty string.
    EXPECT_FALSE(list.Header("sky"));
}

TEST(BeatListTest, GroupNamesComeFromTheBeatAndRepeatsAreNumbered) {
    std::string error;
    auto list = BeatList::Parse(
        "z 10: fruit Apple, count 6\nz 40: wall\nz 40: wall\nz 7.5: coins, lane -2.8\nz 120: template Level/Crusher\n",
        "g.txt", error);
    ASSERT_TRUE(list) << error;
    const auto names = list->GroupNames();
    ASSERT_EQ(names.size(), 5u);
    // The lane is named for every kind that has the key, given or not; a "/" of the argument becomes ".".
    EXPECT_EQ(names[0].second, "z10 fruit Apple lane0");
    EXPECT_EQ(names[1].second, "z40 wall");
    EXPECT_EQ(names[2].second, "z40 wall #2");
    EXPECT_EQ(names[3].second, "z7.5 coins lane-2.8");
    EXPECT_EQ(names[4].second, "z120 template Level.Crusher lane0");
    // The number makes the second wall's name unique, so a name can be turned back into exactly
    // one beat.
    EXPECT_EQ(list->FindByGroup("z40 wall #2")->id, names[2].first);
}

TEST(BeatListTest, MovingOneBeatChangesOnlyItsLine) {
    BeatList list = Small();
    const std::string before = list.Write();
    // The edit is made on a copy; the list changes only when Replace takes it back under the same
    // id. Setting a key that is already given keeps its place, so lane still comes before count.
    Beat coins = *list.beats()[4];
    coins.z = 62.5;
    coins.Set("lane", "0");
    ASSERT_TRUE(list.Replace(coins.id, coins));
    EXPECT_EQ(ChangedLines(before, list.Write()),
              (std::vector<std::string>{"-z 60: coins, lane -2.8, count 4", "+z 62.5: coins, lane 0, count 4"}));
}

TEST(BeatListTest, AnInsertedBeatGoesInOrderAlongThePathAndRemovingItGivesTheFileBack) {
    BeatList list = Small();
    const std::string before = list.Write();
    Beat row;
    row.z = 50;
    row.kind = "coins";
    row.Set("lane", "1.4");
    row.Set("count", "5");
    // The new beat gets its id from Insert, and LineOf and Remove are then asked with that id.
    // Distance 50 puts it between the wall at 40 and the coins at 60.
    const uint64_t id = list.Insert(row);
    EXPECT_EQ(ChangedLines(before, list.Write()), (std::vector<std::string>{"+z 50: coins, lane 1.4, count 5"}));
    EXPECT_EQ(list.LineOf(id), list.LineOf(list.beats()[3]->id) + 1);  // right after "z 40: wall"
    ASSERT_TRUE(list.Remove(id));
    EXPECT_EQ(list.Write(), before);
}

TEST(BeatListTest, AnEditedBeatIsWrittenInTheCanonicalFormAndOthersKeepTheirSpelling) {
    BeatList list = Small();
    Beat key = *list.beats()[6];
    EXPECT_EQ(key.lane(), 2.8);
    // Even an unchanged copy counts as an edit: the line is rebuilt from its values and the old
    // spelling is not kept.
    list.Replace(key.id, key);
    // The edited line loses its trailing zero; nothing else changes.
    EXPECT_NE(list.Write().find("z 90: key, lane 2.8\n"), std::string::npos);
    EXPECT_NE(list.Write().find("# the soldier waits after the coins\n"), std::string::npos);
}

TEST(BeatListTest, NumbersAreWrittenWithAtMostThreeDecimals) {
    // Rounding comes before the sign is written, so -0.0001 gives "0" and not "-0". The sum 0.1 +
    // 0.2 is slightly above 0.3 as a double, and the rounding hides that.
    const std::pair<double, const char*> cases[] = {
        {40, "40"}, {2.5, "2.5"}, {-2.8, "-2.8"}, {1.23456, "1.235"}, {-0.0001, "0"}, {0.1 + 0.2, "0.3"}, {100.05, "100.05"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(editor::FormatNumber(v), text) << v;
}

TEST(BeatListTest, BadLinesAreNamedByFileLineAndWord) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"z 10: bananas, lane 0", "bad.txt: line 1: unknown kind 'bananas'"},
        {"path Untagged\n\nz 10: coins, lame 2", "bad.txt: line 3: unknown key 'lame' for 'coins'"},
        {"z ten: wall", "bad.txt: line 1: distance 'ten' is not a number"},
        {"z -5: wall", "bad.txt: line 1: distance '-5' is before the path's start"},
        {"z 10 wall", "bad.txt: line 1: a beat needs 'z DISTANCE: KIND'"},
        {"z 10: coins, lane left", "bad.txt: line 1: key 'lane': 'left' is not a number"},
        {"z 10: coins, lane 1, lane 2", "bad.txt: line 1: key 'lane' given twice"},
        {"z 10: fruit", "bad.txt: line 1: 'fruit' needs its argument"},
        {"z 10: wall Big", "bad.txt: line 1: 'wall' takes no argument, not 'Big'"},
        {"z 10: changer Apple, lane 2", "bad.txt: line 1: unknown key 'lane' for 'changer'"},
        {"z 10: coins, count 2.5", "bad.txt: line 1: key 'count': '2.5' is not a whole number"},
        {"z 10: coins,", "bad.txt: line 1: an empty key after a comma"},
        {"z 10: wall\nlook sand", "bad.txt: line 2: 'look' is no beat (a beat starts with 'z')"},
        {"z 10: coins, count", "bad.txt: line 1: key 'count' needs one value"},
        {"z 1e3: wall", "bad.txt: line 1: distance '1e3' is not a number"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so a message left by the case before cannot satisfy the
        // exact comparison.
        std::string error;
        EXPECT_FALSE(BeatList::Parse(c.text, "bad.txt", error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(BeatListTest, AMissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(BeatList::Load("/nonexistent/Level99.txt", error));
    EXPECT_EQ(error, "/nonexistent/Level99.txt: cannot be read");
}

// Every shipped beat list reads, writes back byte for byte, and names its beats as the generated layout
// names its groups under "Content".
TEST(BeatListTest, EveryShippedListReadsBackUnchangedAndNamesTheGroupsOfItsLayout) {
    // The environment variable takes precedence over the source tree's data folder; an empty value
    // counts as unset.
    const char* env = std::getenv("GOBBLE_DATA");
    const std::filesystem::path data = env && *env ? std::filesystem::path(env) : std::filesystem::path(GOBBLE_SOURCE_DIR) / "data";
    std::error_code ec;
    if (!std::filesystem::is_directory(data / "layouts", ec)) GTEST_SKIP() << "no beat lists in " << data;
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data / "layouts")) {
        if (entry.path().extension() != ".txt") continue;
        SCOPED_TRACE(entry.path().string());
        // Binary mode keeps carriage returns as they are on disk, which the byte for byte
        // comparison needs.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto list = BeatList::Parse(text.str(), entry.path().string(), error);
        ASSERT_TRUE(list) << error;
        EXPECT_EQ(list->Write(), text.str());
        ++read;
        const std::string name = entry.path().stem().string();
        // The bonus list has a folder of its own: Bonus_Level.txt pairs with
        // BonusLevel/Bonus_Level.json, and Level1.txt with NewLevelsMain/Level1.json.
        const auto layout = data / "resources" / (name == "Bonus_Level" ? "BonusLevel" : "NewLevelsMain") / (name + ".json");
        std::ifstream json(layout);
        // A list with no layout beside it has still had its read and write check; only the
        // comparison of names is left out.
        if (!json) continue;
        // With exceptions turned off, broken JSON comes back as a discarded value, which the next
        // line reports together with the layout's path.
        const auto j = engine::Json::parse(json, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << layout;
        std::vector<std::string> groups;
        for (const auto& c : j["children"]) {
            if (c.value("name", "") != "Content") continue;
            for (const auto& g : c["children"]) groups.push_back(g.value("name", ""));
        }
        std::vector<std::string> names;
        for (const auto& [id, n] : list->GroupNames()) names.push_back(n);
        // The vectors are compared in order, so the groups must also stand in the same sequence as
        // the beats.
        EXPECT_EQ(names, groups) << layout;
    }
    // A layouts folder that holds no lists must fail here, or the test would pass without having
    // checked anything.
    EXPECT_GT(read, 0);
}

TEST(BeatListTest, LineEndsAndAMissingLastNewlineAreKept) {
    for (const std::string text : {"path Untagged\r\nz 10: wall\r\nz 20: key\r\n", "path Untagged\nz 10: wall\nz 20: key"}) {
        std::string error;
        auto list = BeatList::Parse(text, "e.txt", error);
        ASSERT_TRUE(list) << error;
        EXPECT_EQ(list->Write(), text);
        Beat key = *list->beats()[1];
        key.z = 25;
        std::string expected = text;
        // Nine characters is the length of "z 20: key", so whatever follows it, "\r\n" or nothing
        // at all, stays in the expected text.
        expected.replace(expected.find("z 20: key"), 9, "z 25: key, lane 0");
        key.Set("lane", "0");
        list->Replace(key.id, key);
        EXPECT_EQ(list->Write(), expected);
    }
}
