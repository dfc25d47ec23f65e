// The game's tables as the programs read them at start-up: the shipped ones give the rows the game plays,
// and a bad row stops the start with one error naming the file, the row and the field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/common/AppOptions.h"
#include "boss/BossTables.h"
#include "flow/CampaignTable.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ContentFolder.h"
#include "player/WallRunTable.h"
#include "shop/ShopPrices.h"

namespace {

using Json = nlohmann::json;

// Reads the table from the test's own content folder. A file that is absent or is not JSON makes
// the parse throw, which gtest reports as a failure of the test.
Json ReadTable(const scenetest::ContentFolder& content, const std::string& name) {
    std::ifstream in(content.dir() / "tables" / (name + ".json"));
    return Json::parse(in);
}

// Overwrites the file that ReadTable reads. It has to happen before the tables are loaded, or the
// world would see the shipped rows.
void WriteTable(const scenetest::ContentFolder& content, const std::string& name, const Json& j) {
    content.Write("tables/" + name + ".json", j.dump(2));
}

// The row of a boss table whose "levels" are exactly these.
Json& RowWithLevels(Json& table, const Json& levels) {
    // Returns a reference into the table, so a caller's assignment changes the table itself. The
    // whole array has to be equal, order and strings included: [18, 19] does not find the row [18,
    // 19, "21-99"].
    for (Json& row : table["rows"]) {
        if (row["levels"] == levels) return row;
    }
    // The failure is recorded but does not stop the test, so there must still be something to
    // refer to. The caller then writes into this stand-alone value and the table stays as it was.
    ADD_FAILURE() << "no row with levels " << levels.dump();
    static Json none;
    return none;
}

// Finds the row by its "number" field and not by its place in the list, and returns the price by
// reference so that a case can overwrite it.
Json& Price(Json& shop, const std::string& kind, int number) {
    // An unknown kind is added here as null, which has no rows to walk, so it ends in the failure
    // below like an unknown number does.
    for (Json& row : shop["kinds"][kind]) {
        if (row["number"] == number) return row["price"];
    }
    ADD_FAILURE() << "no " << kind << " " << number;
    static Json none;
    return none;
}

TEST(GameTablesTest, TheShippedTablesReadWithoutAFault) {
    // Made before the world, so that it also catches what is logged while the world is built.
    engine::CaptureLogSink log;
    scenetest::ContentFolder content;
    engine::World world(content.Options());
    // The two checks differ: the first is about the error returned to the program, the next about
    // anything written to the log on the way.
    EXPECT_EQ(app::LoadTables(world), std::nullopt);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

// Rows read by level number: a remainder given by a range ("21-99"), the rows without a fight, the big
// boss's own first scale and collider shift, and the ragdoll table's shorter period.
TEST(GameTablesTest, BossRowsAreFoundByTheirLevelsRemainder) {
    engine::World world;
    const BossTables& tables = BossTables::Of(world);
    // The boss table repeats every 100 levels. 157 leaves 57, inside "21-99", and 99 is the last
    // level of that range, while 18 is listed by itself in the same row.
    for (int level : {18, 57, 157, 99}) {
        SCOPED_TRACE(level);
        std::optional<BossRow> row = tables.boss().RowFor(level);
        // Stops the whole test when there is no row, since reading through an empty optional is
        // undefined. The trace above puts the level into the message.
        ASSERT_TRUE(row);
        EXPECT_EQ(row->mold, BossRow::kRandomMold);
        EXPECT_FLOAT_EQ(row->scale, 8);
        EXPECT_FLOAT_EQ(row->maxGrow, 2.4f);
        EXPECT_FLOAT_EQ(row->GrowtokillBoss, 1.5f);
        EXPECT_EQ(row->mGrow, 3);
        EXPECT_EQ(row->mGrow1, 7);
    }
    // 103 and 214 leave 3 and 14, which are among the levels without a fight, so the gap repeats
    // as the rows do.
    for (int level : {3, 4, 8, 9, 13, 14, 103, 214}) EXPECT_FALSE(tables.boss().RowFor(level)) << level;
    // 105 leaves 5, the row that gives a first scale of its own: 6 at first against 7 for the
    // scale.
    std::optional<BossRow> five = tables.boss().RowFor(105);
    ASSERT_TRUE(five);
    EXPECT_TRUE(five->bigPlacement);
    EXPECT_EQ(five->mold, BossRow::kBigBossMold);
    EXPECT_FLOAT_EQ(five->firstScale, 6);
    EXPECT_FLOAT_EQ(five->scale, 7);
    EXPECT_EQ(five->colliderShift, engine::Vec3(-2, 5, -37));
    std::optional<BossRow> ten = tables.boss().RowFor(10);
    ASSERT_TRUE(ten);
    // Level 10 has no such difference: both scales are equal, though it too has a collider shift.
    EXPECT_FLOAT_EQ(ten->firstScale, ten->scale);
    EXPECT_EQ(ten->colliderShift, engine::Vec3(4, 0, -40));
    // -3 counts as 97, a level of the last general row, not as level 3.
    EXPECT_TRUE(tables.boss().RowFor(-3));

    // The ragdoll table has its own rows and its own gaps, so a level's result in one table says
    // nothing about the other.
    EXPECT_FALSE(tables.ragdoll().RowFor(8));
    std::optional<BossRow> six = tables.ragdoll().RowFor(6);
    ASSERT_TRUE(six);
    EXPECT_EQ(six->mold, BossRow::kAnyMold);
    EXPECT_FLOAT_EQ(six->GrowtokillBoss, 1.0f);
}

// One way to break one table, with the words the error must then contain. The name also becomes
// the test's name, so it has to be unique and made of letters, digits and underscores.
struct BadTable {
    const char* name;
    const char* file;  // the table the case breaks
    // Gets the table as parsed from a new content folder and changes it in place, so one case does
    // not see the damage of another.
    std::function<void(Json&)> breakIt;
    std::vector<std::string> says;  // each in the error line, after the file's name
};

void PrintTo(const BadTable& c, std::ostream* os) {
    *os << c.name;
}

class GameTablesBadRow : public ::testing::TestWithParam<BadTable> {};

// The order matters: the log is captured first, the broken table is written next, and only then is
// the world built on that folder and the tables loaded.
TEST_P(GameTablesBadRow, StopsTheStartNamingTheFileTheRowAndTheField) {
    const BadTable& c = GetParam();
    engine::CaptureLogSink log;
    scenetest::ContentFolder content;
    Json table = ReadTable(content, c.file);
    c.breakIt(table);
    WriteTable(content, c.file, table);
    engine::World world(content.Options());
    std::optional<std::string> error = app::LoadTables(world);
    ASSERT_TRUE(error);
    // Built in the same way as the path in ReadTable, because the error has to begin with the full
    // path of the file and not just its name.
    const std::string file = (content.dir() / "tables" / (std::string(c.file) + ".json")).string();
    EXPECT_EQ(error->rfind(file + ": ", 0), 0u) << *error;
    // Each part is looked for by itself, so their order and the words between them are free to
    // change.
    for (const std::string& part : c.says) EXPECT_NE(error->find(part), std::string::npos) << *error;
    // Said once, as it was read.
    const auto errors = log.Texts(engine::LogLevel::Error);
    // Has to stop the test on any other count, as the next line reads the first entry. The logged
    // line must begin with the returned error but may go on after it.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(*error, 0), 0u) << errors[0];
}

// Rows in the messages count from 1 while the edits index from 0: levels[8] is reported as row 9,
// and waits[1] as row 2. When the campaign's entry at index 6 is erased, the one for level 8 moves
// up into its place, so the gap at level 7 is noticed at "row 7 (level 8)".
INSTANTIATE_TEST_SUITE_P(
    Cases, GameTablesBadRow,
    ::testing::Values(BadTable{"BossRowMissing",
                               "boss",
                               [](Json& t) { t["rows"].erase(t["rows"].begin() + 5); },  // the row of level 6
                               {"no row for level 6"}},
                      BadTable{"BossScaleZero",
                               "boss",
                               [](Json& t) { RowWithLevels(t, {1})["scale"] = 0; },
                               {"row 2 (levels [1])", "\"scale\"", "0 is not above 0"}},
                      BadTable{"BossScaleNegative",
                               "boss",
                               [](Json& t) { RowWithLevels(t, {10})["scale"] = -8; },
                               {"(levels [10])", "\"scale\"", "-8 is not above 0"}},
                      BadTable{"BossFirstScaleZero",
                               "boss",
                               [](Json& t) { RowWithLevels(t, {5})["firstScale"] = 0; },
                               {"(levels [5])", "\"firstScale\""}},
                      BadTable{"BossUnknownTemplate",
                               "boss",
                               [](Json& t) { RowWithLevels(t, {7})["template"] = "huge"; },
                               {"(levels [7])", "\"template\"", "unknown template \"huge\""}},
                      BadTable{"BossFieldMissing",
                               "boss",
                               [](Json& t) { RowWithLevels(t, {12}).erase("GrowtokillBoss"); },
                               {"(levels [12])", "\"GrowtokillBoss\" is missing"}},
                      BadTable{"BossLevelTwice",
                               "boss",
                               [](Json& t) {
                                   // The row for 16 now claims 17 as well, which another row
                                   // already covers. Neither may silently win.
                                   RowWithLevels(t, {16})["levels"] = {16, 17};
                               },
                               {"level 17 has a row already"}},
                      BadTable{"BossBadRange",
                               "boss",
                               [](Json& t) {
                                   // Remainders by 100 end at 99, so 100 is the first value too
                                   // many. The rest of the row is left as it was, so only the
                                   // range can be at fault.
                                   RowWithLevels(t, {18, 19, "21-99"})["levels"] = {18, 19, "21-100"};
                               },
                               {"\"levels\"", "\"21-100\" is out of range (0 to 99)"}},
                      BadTable{"BigBossWithoutItsColliderShift",
                               "boss",
                               [](Json& t) { RowWithLevels(t, {20}).erase("colliderShift"); },
                               {"(levels [20])", "\"colliderShift\" is missing"}},
                      BadTable{"RagdollRowMissing",
                               "ragdoll",
                               [](Json& t) { t["rows"].erase(t["rows"].begin() + 3); },
                               {"no row for level 3"}},
                      BadTable{"RagdollScaleZero",
                               "ragdoll",
                               [](Json& t) { RowWithLevels(t, {2})["scale"] = 0; },
                               {"(levels [2])", "\"scale\""}},
                      BadTable{"RagdollUnknownTemplate",
                               "ragdoll",
                               [](Json& t) { RowWithLevels(t, {0})["template"] = "random"; },
                               {"unknown template \"random\""}},
                      BadTable{"CampaignRowMissing",
                               "campaign",
                               [](Json& t) { t["levels"].erase(t["levels"].begin() + 6); },  // level 7's
                               {"row 7 (level 8)", "no row for level 7"}},
                      BadTable{"CampaignThemeWithoutLayouts",
                               "campaign",
                               [](Json& t) { t["levels"][8]["theme"] = 3; },
                               {"row 9 (level 9)", "\"theme\"", "theme 3 has no layouts"}},
                      BadTable{"CampaignDrawnThemeOutOfRange",
                               "campaign",
                               [](Json& t) {
                                   // Only the section and the field are expected in the message
                                   // here, as this entry lies outside the numbered level rows.
                                   t["afterwards"]["themes"] = {0, 5};
                               },
                               {"afterwards", "\"themes\""}},
                      BadTable{"WallRunWaitMissing",
                               "wallrun",
                               [](Json& t) { t["waits"].erase(t["waits"].begin() + 4); },
                               {"no wait for level 13", "ends in a wall run"}},
                      BadTable{"WallRunWaitZero",
                               "wallrun",
                               [](Json& t) { t["waits"][1]["wait"] = 0; },
                               {"row 2 (level 4)", "\"wait\"", "0 is not above 0"}},
                      BadTable{"ShopPriceNegative",
                               "shop",
                               [](Json& t) { Price(t, "Hat", 2) = -5; },
                               {"Hat row 3 (number 2)", "\"price\"", "-5 is out of range (1 to 1000000)"}},
                      BadTable{"ShopPriceTooHigh",
                               "shop",
                               [](Json& t) { Price(t, "Dress", 3) = 2000000000; },
                               {"Dress row 3 (number 3)", "\"price\"", "out of range"}},
                      BadTable{"ShopPriceNotWhole",
                               "shop",
                               [](Json& t) { Price(t, "Kick", 0) = 99.5; },
                               {"Kick row 1 (number 0)", "\"price\"", "expected a whole number"}},
                      BadTable{"ShopKindMissing",
                               "shop",
                               [](Json& t) { t["kinds"].erase("Short"); },
                               {"\"Short\" is missing"}},
                      BadTable{"ShopPriceTwice",
                               "shop",
                               [](Json& t) { t["kinds"]["Victory"][1]["number"] = 0; },
                               {"Victory row 2 (number 0)", "has a price already"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameTablesTest, AMissingOrUnreadableTableStopsTheStart) {
    // Each pass has its own log, folder and world, so the file removed in the first is back for
    // the second.
    for (bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "unreadable");
        engine::CaptureLogSink log;
        scenetest::ContentFolder content;
        if (missing) {
            std::filesystem::remove(content.dir() / "tables" / "wallrun.json");
        } else {
            // The text breaks off inside the array, so the file exists but cannot be parsed.
            content.Write("tables/campaign.json", "{\"levels\": [");
        }
        engine::World world(content.Options());
        std::optional<std::string> error = app::LoadTables(world);
        ASSERT_TRUE(error);
        // For the absent file the reason is checked too; for the unreadable one it is enough that
        // the message names the file.
        EXPECT_NE(error->find(missing ? "wallrun.json: not found" : "campaign.json"), std::string::npos)
            << *error;
    }
}

// A table that failed plays on without its rows (no boss, the draw of the later levels, random waits),
// rather than with values of its own: the start-up has already refused such a folder.
TEST(GameTablesTest, AFailedTableHasNoRows) {
    engine::CaptureLogSink log;
    scenetest::ContentFolder content;
    Json boss = ReadTable(content, "boss");
    // Only the row of level 1 is broken; the row of level 2, asked for below, is still good in the
    // file.
    RowWithLevels(boss, {1})["scale"] = 0;
    WriteTable(content, "boss", boss);
    engine::World world(content.Options());
    // One bad row empties the whole table: level 2 has no boss although its own row is sound.
    EXPECT_FALSE(BossTables::Of(world).boss().RowFor(2));
    // The ragdoll table is read from another file and keeps its rows, so a fault stays within its
    // table.
    EXPECT_TRUE(BossTables::Of(world).ragdoll().RowFor(2));
    // The tables are asked for twice above, yet the fault is logged once and not again at each
    // use.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
}

}  // namespace
