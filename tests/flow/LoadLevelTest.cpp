// The level loader as the game scene lays it out: its fields from scene data, registration across a
// reload, a campaign of claims from a fresh store (layouts, themes, the bonus cadence), the sky tables,
// the path a layout's tag picks, the stand-in for a missing layout, and the chest switch.
#include "flow/LoadLevel.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "economy/SaveKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/fx/Light.h"
#include "platform/fx/RenderSettings.h"
#include "platform/path/SplinePath.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/Reflection.h"
#include "player/PathFollower.h"

namespace {

using engine::Color;

// Matches "BonusLevlNumber" in kGameScene; change the two together. It is the count expected in
// the store after a bonus level loads.
constexpr int kBonusPeriod = 5;

// Numbers such as "directionalLight": 1 refer to objects by id. The loader names ids 6 and 7,
// which come after it in the list, so references cannot depend on order. The three paths share
// their ends and differ at the middle point, x = 0, -9 and 9. The chest panel starts hidden, so a
// test that finds it active knows the loader or an operation showed it.
constexpr const char* kGameScene = R"({"objects": [
    {"name": "Look", "components": [{"type": "SceneRenderSettings"}]},
    {"id": 1, "name": "Sun", "components": [{"type": "Light"}]},
    {"id": 2, "name": "ChestPanel", "active": false},
    {"id": 3, "name": "Path1", "components": [{"type": "SplinePath", "points": [[0,0,0],[0,0,50],[0,0,100]]}]},
    {"id": 4, "name": "Path2", "components": [{"type": "SplinePath", "points": [[0,0,0],[-9,0,50],[0,0,100]]}]},
    {"id": 5, "name": "Path3", "components": [{"type": "SplinePath", "points": [[0,0,0],[9,0,50],[0,0,100]]}]},
    {"id": 8, "name": "Forest"}, {"id": 9, "name": "Snow"}, {"id": 10, "name": "Desert"},
    {"id": 11, "name": "Ocean"}, {"id": 12, "name": "Volcano"},
    {"name": "LevelLoader", "components": [{"type": "LoadLevel", "directionalLight": 1,
        "themes": [8, 9, 10, 11, 12], "chestpanel": 2, "materials": [], "MaxLevelsinTheme": 4,
        "level1": null, "level2": null, "lpath1": 3, "lpath2": 4, "lpath3": 5, "playerpath": 6,
        "Sky_Boxes": [{"name": "Dawn"}, {"name": "Noon"}, {"name": "Dusk"}],
        "Hammmer": 7, "BonusLevlNumber": 5, "currentTheme": 0, "BonusLevelId": 0, "ThisLevelNumber": 0,
        "currentlevel": 0, "check1": false}]},
    {"id": 6, "name": "PlayerFollower", "components": [{"type": "PathFollower", "path": 3, "speed": 0}]},
    {"id": 7, "name": "HammerProp"}
]})";

// A layout template whose root names its number and carries the tag that picks its path.
std::string Layout(const std::string& name, const std::string& tag) {
    // Both strings go into the JSON unescaped, so they must hold no quotes or backslashes. The
    // root name is what Loaded() later reports.
    return R"({"name": ")" + name + R"(", "tag": ")" + tag +
           R"(", "children": [{"name": "Track"}, {"name": "Level"}]})";
}

// Only layouts 2 and 6 leave the first path. The path test counts on both, and on level 21 playing
// layout 6.
std::string TagOf(int layout) {
    if (layout == 2) return "LeftPath";
    if (layout == 6) return "RightPath";
    return "Untagged";
}

// Each test writes the layouts it wants to exist, sets the store, then calls Load() and looks at
// the loader. Store and content outlive a load, so several loads in one test behave like
// successive visits to the game scene.
class LoadLevelTest : public ::testing::Test {
protected:
    // Only the scenes are written here. No layout exists until a test writes one, which is how the
    // tests of missing layouts get their gaps.
    LoadLevelTest() {
        content.Write("scenes/build.json", R"({"scenes": ["start", "game"]})");
        content.Scene("start", R"({"objects": []})");
        content.Scene("game", kGameScene);
    }

    void WriteLayouts(int last) {
        for (int i = 1; i <= last; ++i) {
            content.Template("NewLevelsMain/Level" + std::to_string(i),
                             Layout("Layout" + std::to_string(i), TagOf(i)));
        }
        content.Template("BonusLevel/Bonus_Level", Layout("Bonus", "Untagged"));
    }

    // Each call builds the scene anew with a new loader, so pointers into the earlier scene must
    // not be used afterwards. The store has to be set before the call, since the loader chooses
    // its layout during the load.
    LoadLevel* Load() {
        EXPECT_EQ(world.LoadSceneNow("game"), std::nullopt);
        engine::GameObject* loader = world.Find("LevelLoader");
        return loader ? loader->GetComponent<LoadLevel>() : nullptr;
    }

    // The name of the layout copy under the loader, or "" when none was made.
    static std::string Loaded(const LoadLevel& loader) {
        // The scene data gives the loader no children, so any child is a layout copy. More than
        // one reads as "several", which matches no layout name and fails the comparison.
        const auto& kids = loader.transform().children();
        return kids.size() == 1 ? kids[0]->gameObject().name : std::string(kids.size() > 1 ? "several" : "");
    }

    // The store belongs to the world and not to the scene, so what one load writes is there for
    // the next.
    engine::Prefs& prefs() { return world.prefs(); }

    engine::CaptureLogSink log;
    // Declared before the world because the world is built from its options; members are destroyed
    // in reverse, so the folder also outlasts the world.
    scenetest::ContentFolder content;
    engine::World world{content.Options()};
};

// Checks one or more fields of each kind: object references, component references, lists and plain
// numbers. An id can stand for the object itself, as in lpath3, or for a component on it, as in
// directionalLight and playerpath.
TEST_F(LoadLevelTest, TheLoaderReadsItsLayoutFromSceneData) {
    WriteLayouts(1);
    LoadLevel* loader = Load();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->directionalLight.get(), world.Find("Sun")->GetComponent<engine::Light>());
    ASSERT_EQ(loader->themes.size(), 5u);
    EXPECT_EQ(loader->themes[1].get(), world.Find("Snow"));
    EXPECT_EQ(loader->lpath3.get(), world.FindByPath("Path3"));
    EXPECT_EQ(loader->playerpath.get(), world.Find("PlayerFollower")->GetComponent<PathFollower>());
    EXPECT_EQ(loader->Sky_Boxes.size(), 3u);
    EXPECT_EQ(loader->Hammmer.get(), world.Find("HammerProp"));
    EXPECT_EQ(loader->BonusLevlNumber, 5);
    EXPECT_EQ(loader->MaxLevelsinTheme, 4);
}

// Registration is first come, first served within a scene, yet has to move on when the scene is
// loaded again.
TEST_F(LoadLevelTest, EachLoadOfTheGameSceneRegistersItsOwnLoader) {
    WriteLayouts(2);
    LoadLevel* first = Load();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LoadLevel::instance(world).get(), first);
    // A second loader in the same scene must not take over from the one already registered.
    LoadLevel* spare = world.CreateObject("Spare").AddComponent<LoadLevel>();
    EXPECT_EQ(LoadLevel::instance(world).get(), first);
    EXPECT_NE(spare, first);

    // After the reload the registered loader must be the new scene's; otherwise callers would be
    // handed one from a scene that is gone.
    LoadLevel* second = Load();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(LoadLevel::instance(world).get(), second);
}

// The flag is written through the reference isBonus returns and shows up in check1 after a frame.
// Going true, false, true proves it is copied in both directions and does not stick once set.
TEST_F(LoadLevelTest, TheBonusFlagIsCopiedEveryFrame) {
    WriteLayouts(1);
    LoadLevel* loader = Load();
    ASSERT_NE(loader, nullptr);
    for (bool bonus : {true, false, true}) {
        LoadLevel::isBonus(world) = bonus;
        world.Frame();
        EXPECT_EQ(loader->check1, bonus);
    }
}

// From a fresh store, each load is claimed the way the boss fight claims it: "Level" goes up after an
// ordinary level only, "BonusLevelCount" goes down after every level. The bonus level follows levels 5,
// 9, 13, ... and uses up no level number.
TEST_F(LoadLevelTest, ACampaignOfClaimsFromAFreshStore) {
    // Twenty layouts cover levels 1 to 20 by their own number, and also the layouts that levels 21
    // to 23 reuse and the later draws from 1 to 19.
    WriteLayouts(20);
    struct Played {
        int level;
        bool bonus;
        int layout;
        int theme;
    };
    std::vector<Played> played;
    // The loop should end by reaching level 25, after 25 ordinary loads and 5 bonus loads. The cap
    // of 40 only stops it if the level number gets stuck.
    for (int load = 0; load < 40 && (played.empty() || played.back().level < 25); ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        // A seed for each load keeps the drawn levels repeatable from one test run to the next.
        world.random().Seed(1000 + load);
        LoadLevel* loader = Load();
        ASSERT_NE(loader, nullptr);
        // Read after the load, because loading is what decides whether this is the bonus level.
        const bool bonus = LoadLevel::isBonus(world);
        EXPECT_EQ(loader->currentlevel, prefs().GetInt(SaveKeys::kLevel) + 1);
        // Loading the bonus level refills the stored count to 5. After an ordinary load the store
        // and the loader's own copy must agree.
        EXPECT_EQ(prefs().GetInt(SaveKeys::kBonusLevelCount), bonus ? kBonusPeriod : loader->BonusLevelId);
        if (bonus) {
            EXPECT_EQ(Loaded(*loader), "Bonus");
            // The bonus layout is untagged, so it runs on the first path.
            EXPECT_EQ(loader->chosenPath(), loader->lpath1.get());
            EXPECT_EQ(loader->BonusLevelId, kBonusPeriod);
            // The bonus level gets no sky: the scene has no fog of its own.
            EXPECT_FALSE(engine::RenderSettings::Of(world).fog);
        } else {
            EXPECT_EQ(Loaded(*loader), "Layout" + std::to_string(loader->ThisLevelNumber));
            EXPECT_EQ(prefs().GetInt(SaveKeys::kRestartedLvl), loader->ThisLevelNumber);
            EXPECT_EQ(prefs().GetInt(SaveKeys::kRestartedThm), loader->currentTheme);
        }
        // The values are copied out now because the next load replaces this loader.
        played.push_back({loader->currentlevel, bonus, loader->ThisLevelNumber, loader->currentTheme});

        if (!bonus) prefs().SetInt(SaveKeys::kLevel, prefs().GetInt(SaveKeys::kLevel) + 1);
        // The bonus level's own claim takes one off the refilled count, 5 to 4, so four ordinary
        // levels bring it to 0 and the next bonus. That is why the gaps are four levels and not
        // five: 5, 9, 13.
        prefs().SetInt(SaveKeys::kBonusLevelCount, prefs().GetInt(SaveKeys::kBonusLevelCount) - 1);
    }

    std::vector<int> bonusAfter;
    for (size_t i = 0; i < played.size(); ++i) {
        const Played& p = played[i];
        SCOPED_TRACE("level " + std::to_string(p.level) + (p.bonus ? " (bonus)" : ""));
        if (p.bonus) {
            // The very first load may not be a bonus level, and the lines below read the entry
            // before this one.
            ASSERT_GT(i, 0u);
            bonusAfter.push_back(played[i - 1].level);
            // After level 5 the bonus load reports 6, and the ordinary load that follows reports 6
            // as well.
            EXPECT_EQ(p.level, played[i - 1].level + 1) << "the bonus level uses up no level number";
            continue;
        }
        if (p.level <= 23) {
            // Up to 20 a level plays the layout of its own number; 21, 22 and 23 go back to 6, 11
            // and 16. Level 9 alone has theme 2, the others theme 0.
            const int layout = p.level == 21 ? 6 : p.level == 22 ? 11 : p.level == 23 ? 16 : p.level;
            EXPECT_EQ(p.layout, layout);
            EXPECT_EQ(p.theme, p.level == 9 ? 2 : 0);
        } else {
            // Levels 24 and 25 are drawn, so only the ranges are checked here; the next test
            // checks the exact draws.
            EXPECT_GE(p.layout, 1);
            EXPECT_LE(p.layout, 19);
            EXPECT_GE(p.theme, 0);
            EXPECT_LE(p.theme, 2);
        }
    }
    EXPECT_EQ(bonusAfter, (std::vector<int>{5, 9, 13, 17, 21}));
    EXPECT_EQ(played.back().level, 25);
    // A bonus load after level 24 would carry the number 25 too, so the number alone does not show
    // that the campaign got there.
    EXPECT_FALSE(played.back().bonus);
}

// Levels past the campaign draw theme then layout from the game's random numbers, on every load anew.
TEST_F(LoadLevelTest, LevelsFrom24OnDrawThemeAndLayoutOnEachLoad) {
    WriteLayouts(20);
    // No level is claimed in this test, so the count stays above zero and none of the loads
    // becomes the bonus level.
    prefs().SetInt(SaveKeys::kBonusLevelCount, 3);
    std::set<std::pair<int, int>> seen;
    // Level 24 comes back with the same seeds to show that nothing is remembered from its earlier
    // loads. 400 is a multiple of 5 and still draws its theme, unlike level 1000 in a later test.
    for (int level : {24, 25, 24, 24, 400}) {
        for (uint64_t seed : {7u, 8u, 9u}) {
            SCOPED_TRACE(std::to_string(level) + " seed " + std::to_string(seed));
            prefs().SetInt(SaveKeys::kLevel, level - 1);
            world.random().Seed(seed);
            // A second generator with the same seed foretells the loader's draws. This holds only
            // while the loader draws theme before layout and nothing else draws during the load
            // ahead of it. The upper bound is exclusive: themes 0 to 2, layouts 1 to 19.
            engine::Random expected(seed);
            const int theme = expected.Range(0, 3);
            const int layout = expected.Range(1, 20);
            LoadLevel* loader = Load();
            ASSERT_NE(loader, nullptr);
            EXPECT_EQ(loader->currentTheme, theme);
            EXPECT_EQ(loader->ThisLevelNumber, layout);
            EXPECT_EQ(Loaded(*loader), "Layout" + std::to_string(layout));
            EXPECT_EQ(prefs().GetInt(SaveKeys::kRestartedLvl), layout);
            EXPECT_EQ(prefs().GetInt(SaveKeys::kRestartedThm), theme);
            seen.insert({layout, theme});
        }
    }
    // Without this, a generator that gave the same pair for every seed would pass the comparisons
    // above.
    EXPECT_GT(seen.size(), 1u);
}

// A stored replay (never set by the game itself) replays the stored layout and theme; themes 3 and 4
// load nothing and leave the paths as they were.
TEST_F(LoadLevelTest, AStoredReplayTakesTheStoredLayoutAndTheme) {
    WriteLayouts(20);
    prefs().SetInt(SaveKeys::kBonusLevelCount, 3);
    // Set once for both cases, so the second one also shows that a load leaves the replay flag
    // standing.
    prefs().SetInt(SaveKeys::kRestart, 1);
    struct Case {
        int level;
        int storedLayout;
        int storedTheme;
        std::string loaded;
    };
    // Level 3 would otherwise play layout 3 in theme 0, and level 1500 would ask for a layout that
    // does not exist. The stored pair wins in both.
    for (const Case& c :
         {Case{3, 12, 1, "Layout12"}, Case{1500, 4, 5, "Layout4"}}) {
        SCOPED_TRACE(c.level);
        prefs().SetInt(SaveKeys::kLevel, c.level - 1);
        prefs().SetInt(SaveKeys::kRestartedLvl, c.storedLayout);
        prefs().SetInt(SaveKeys::kRestartedThm, c.storedTheme);
        LoadLevel* loader = Load();
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->ThisLevelNumber, c.storedLayout);
        EXPECT_EQ(loader->currentTheme, c.storedTheme);
        EXPECT_EQ(Loaded(*loader), c.loaded);
    }
}

// A stored replay whose theme has no layouts (3, 4 or any number out of range) would load nothing at every
// launch: the stored layout plays in the forest theme instead, with one warning, and that is stored.
TEST_F(LoadLevelTest, AStoredReplayInAThemeWithoutLayoutsPlaysItsLayoutInTheForest) {
    WriteLayouts(20);
    prefs().SetInt(SaveKeys::kBonusLevelCount, 3);
    prefs().SetInt(SaveKeys::kRestart, 1);
    for (int level : {7, 1500}) {
        // 3 and 4 lie among the known themes but have no layouts; -1 and 6 are the nearest numbers
        // outside 0 to 5, and 1000 is far out.
        for (int theme : {3, 4, -1, 6, 1000}) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", theme " << theme);
            prefs().SetInt(SaveKeys::kLevel, level - 1);
            prefs().SetInt(SaveKeys::kRestartedLvl, 5);
            prefs().SetInt(SaveKeys::kRestartedThm, theme);
            // A sink made for each round starts empty, so the check below sees the warnings of
            // this load alone.
            engine::CaptureLogSink warnings;
            LoadLevel* loader = Load();
            ASSERT_NE(loader, nullptr);
            EXPECT_EQ(Loaded(*loader), "Layout5");
            EXPECT_EQ(loader->currentTheme, 0);
            EXPECT_EQ(prefs().GetInt(SaveKeys::kRestartedThm), 0);
            EXPECT_EQ(prefs().GetInt(SaveKeys::kRestartedLvl), 5);
            EXPECT_EQ(loader->chosenPath(), loader->lpath1.get());
            // Comparing the whole list demands exactly one warning, with the refused theme and the
            // layout that plays.
            EXPECT_EQ(warnings.Texts(engine::LogLevel::Warning),
                      std::vector<std::string>{"LoadLevel: theme " + std::to_string(theme) +
                                               " has no layouts; playing NewLevelsMain/Level5 in theme 0 instead"});
        }
    }
}

// Each layout's root tag picks its path: the other two are hidden and the follower rides the chosen one.
TEST_F(LoadLevelTest, TheLayoutsTagPicksThePath) {
    WriteLayouts(20);
    prefs().SetInt(SaveKeys::kBonusLevelCount, 3);
    struct Case {
        int level;
        const char* path;
    };
    // Level 21 plays layout 6 and so takes its right-hand path. Level 3 comes last to show that
    // Path1 returns after a load that hid it.
    for (Case c :
         {Case{1, "Path1"}, Case{2, "Path2"}, Case{6, "Path3"}, Case{21, "Path3"}, Case{3, "Path1"}}) {
        SCOPED_TRACE(c.level);
        prefs().SetInt(SaveKeys::kLevel, c.level - 1);
        LoadLevel* loader = Load();
        ASSERT_NE(loader, nullptr);
        for (const char* name : {"Path1", "Path2", "Path3"}) {
            EXPECT_EQ(world.FindByPath(name)->activeSelf(), std::string(name) == c.path) << name;
        }
        engine::GameObject* chosen = world.FindByPath(c.path);
        EXPECT_EQ(loader->chosenPath(), chosen);
        // The scene data puts the follower on Path1, so the cases for Path2 and Path3 show that
        // the loader moved it to the chosen path.
        EXPECT_EQ(loader->playerpath->path.get(), chosen->GetComponent<engine::SplinePath>());
        EXPECT_EQ(loader->playerpath->distanceTravelled, 0.0f);
    }
}

// A missing layout plays one of the random layouts that exist, says so once, and stores the stand-in as
// the draw; the level's theme rule is kept (level 1000 is a multiple of 5: the volcano theme).
TEST_F(LoadLevelTest, AMissingLayoutIsReplacedByOneThatExists) {
    content.Template("NewLevelsMain/Level3", Layout("Layout3", "Untagged"));
    content.Template("NewLevelsMain/Level6", Layout("Layout6", "RightPath"));
    prefs().SetInt(SaveKeys::kBonusLevelCount, 3);
    struct Case {
        int level;
        std::string missing;
        int theme;
    };
    // Levels 1000 and 1001 ask for a layout of their own number, where level 400 draws from 1 to
    // 19. Theme 2 for level 9 and theme 5 for level 1000 must survive the change of layout.
    for (const Case& c :
         {Case{7, "NewLevelsMain/Level7", 0}, Case{9, "NewLevelsMain/Level9", 2},
          Case{1000, "NewLevelsMain/Level1000", 5}, Case{1001, "NewLevelsMain/Level1001", 0}}) {
        SCOPED_TRACE(c.level);
        // The fixture's sink collects over all loads, and the count of one warning below is meant
        // for this load only.
        log.Clear();
        prefs().SetInt(SaveKeys::kLevel, c.level - 1);
        LoadLevel* loader = Load();
        ASSERT_NE(loader, nullptr);
        const int used = loader->ThisLevelNumber;
        // The draw is not seeded here, so either layout is right and the remaining checks follow
        // whichever was taken.
        EXPECT_TRUE(used == 3 || used == 6) << used;
        EXPECT_EQ(Loaded(*loader), "Layout" + std::to_string(used));
        EXPECT_EQ(loader->currentTheme, c.theme);
        EXPECT_EQ(prefs().GetInt(SaveKeys::kRestartedLvl), used);
        EXPECT_EQ(prefs().GetInt(SaveKeys::kRestartedThm), c.theme);
        EXPECT_EQ(loader->chosenPath(), used == 6 ? loader->lpath3.get() : loader->lpath1.get());
        const auto warnings = log.Texts(engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.missing), std::string::npos) << warnings[0];
        // A layout that is simply absent is worth a warning but no error; one that exists and
        // cannot run, as in the next test, gives both.
        EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
    }
}

// A layout whose content cannot run (here a body without mass) is named in one error line and replaced
// as a missing one is.
TEST_F(LoadLevelTest, AnUnusableLayoutIsReplacedByOneThatWorks) {
    content.Template("NewLevelsMain/Level3", Layout("Layout3", "Untagged"));
    content.Template("NewLevelsMain/Level7", R"({"name": "Layout7", "children": [
        {"name": "Crate", "components": [{"type": "RigidBody", "mass": 0}]}]})");
    prefs().SetInt(SaveKeys::kBonusLevelCount, 3);
    // The store holds one less than the level played, so 6 means level 7, the one with the broken
    // layout.
    prefs().SetInt(SaveKeys::kLevel, 6);
    LoadLevel* loader = Load();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->ThisLevelNumber, 3);
    EXPECT_EQ(Loaded(*loader), "Layout3");
    EXPECT_EQ(prefs().GetInt(SaveKeys::kRestartedLvl), 3);
    const auto errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The error has to lead to the fault: it names the file, the object and the field.
    EXPECT_NE(errors[0].find("Level7.json: object 'Crate'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'mass'"), std::string::npos) << errors[0];
    const auto warnings = log.Texts(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("playing NewLevelsMain/Level3 instead"), std::string::npos) << warnings[0];
}

TEST_F(LoadLevelTest, WithNoLayoutAtAllTheLevelStaysEmptyWithAnError) {
    prefs().SetInt(SaveKeys::kBonusLevelCount, 3);
    LoadLevel* loader = Load();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(Loaded(*loader), "");
    ASSERT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(engine::LogLevel::Error)[0].find("NewLevelsMain/Level1"), std::string::npos);
}

// The four sky routines' cells, by the drawn index; a routine without a cell for the index leaves sky,
// sun and fog as the scene has them.
TEST_F(LoadLevelTest, TheSkyTables) {
    WriteLayouts(1);
    // This makes it level 4. On level 1 the index is fixed at 2, and the other two columns could
    // not be reached.
    prefs().SetInt(SaveKeys::kLevel, 3);
    prefs().SetInt(SaveKeys::kBonusLevelCount, 3);
    LoadLevel* loader = Load();
    ASSERT_NE(loader, nullptr);
    struct Cell {
        float intensity;
        Color light;
        Color fog;
    };
    auto rgb = [](int r, int g, int b) { return Color::FromRgb8(r, g, b); };
    const Color white = rgb(255, 255, 255);
    struct Case {
        const char* routine;
        // Indexed by the drawn number, 0 to 2. An empty entry means the routine must change
        // nothing, as with index 2 for desert and volcano.
        std::vector<std::optional<Cell>> cells;
    };
    const std::vector<Case> cases = {
        {"RandomSkyBox",
         {Cell{1.0f, rgb(252, 235, 101), rgb(252, 244, 120)}, Cell{0.55f, white, rgb(151, 116, 214)},
          Cell{1.0f, rgb(255, 244, 215), rgb(201, 252, 255)}}},
        {"RandomSkyBox_Snow",
         {Cell{1.0f, white, rgb(207, 244, 250)}, Cell{0.55f, white, rgb(207, 244, 250)},
          Cell{1.0f, white, rgb(207, 244, 250)}}},
        {"RandomSkyBox_desert",
         {Cell{1.0f, rgb(255, 244, 214), rgb(228, 185, 122)},
          Cell{0.55f, rgb(255, 244, 214), rgb(228, 185, 122)}, std::nullopt}},
        {"RandomSkyBox_Volcano",
         {Cell{1.0f, white, rgb(252, 33, 27)}, Cell{0.55f, white, rgb(252, 33, 27)}, std::nullopt}},
    };
    engine::Light* sun = loader->directionalLight.get();
    engine::RenderSettings& look = engine::RenderSettings::Of(world);
    // A colour found in none of the cells, so it can only be there afterwards if the routine left
    // it alone.
    const Color sentinel{0.1f, 0.2f, 0.3f, 1};
    for (const Case& c : cases) {
        std::set<int> covered;
        // Seeds are tried until each of the three indices has come up once. The limit keeps the
        // loop finite, and the count after it fails the test if an index was never reached.
        for (uint64_t seed = 1; covered.size() < 3 && seed < 200; ++seed) {
            // Foretells the index the routine will draw, which holds as long as that is its first
            // draw after the world gets the same seed further down.
            const int r = engine::Random(seed).Range(0, 3);
            if (!covered.insert(r).second) continue;
            SCOPED_TRACE(std::string(c.routine) + " r=" + std::to_string(r));
            // Everything a routine may touch is reset to values no cell holds. The previous round
            // has just written these fields, so without the reset an unchanged sky could not be
            // told from one set again.
            sun->gameObject().SetActive(false);
            sun->intensity = 7;
            sun->color = sentinel;
            look.fog = false;
            look.fogColor = sentinel;
            look.skybox = nullptr;
            world.random().Seed(seed);
            ASSERT_TRUE(engine::CallOperation(*loader, c.routine, {}));
            if (const auto& cell = c.cells[r]) {
                EXPECT_TRUE(sun->gameObject().activeSelf());
                EXPECT_FLOAT_EQ(sun->intensity, cell->intensity);
                EXPECT_EQ(sun->color, cell->light);
                EXPECT_TRUE(look.fog);
                EXPECT_EQ(look.fogColor, cell->fog);
                EXPECT_EQ(look.skybox, loader->Sky_Boxes[r]);
            } else {
                // With no cell the sun stays switched off and keeps intensity 7, so even turning
                // it on would count as a change.
                EXPECT_FALSE(sun->gameObject().activeSelf());
                EXPECT_EQ(sun->intensity, 7.0f);
                EXPECT_FALSE(look.fog);
                EXPECT_EQ(look.fogColor, sentinel);
                EXPECT_EQ(look.skybox, nullptr);
            }
        }
        EXPECT_EQ(covered.size(), 3u);
    }
}

// On the very first level the index is 2 whatever the draw: the forest and snow families use the third
// sky, the desert and volcano families change nothing.
TEST_F(LoadLevelTest, TheFirstLevelAlwaysTakesTheThirdSky) {
    // No level is stored, so the fresh store makes this level 1.
    WriteLayouts(1);
    LoadLevel* loader = Load();
    ASSERT_NE(loader, nullptr);
    engine::RenderSettings& look = engine::RenderSettings::Of(world);
    // The load itself has already run the forest routine, so the third sky and its fog are in
    // place before any routine is called here.
    EXPECT_EQ(look.skybox, loader->Sky_Boxes[2]) << "level 1 with the forest theme";
    EXPECT_EQ(look.fogColor, Color::FromRgb8(201, 252, 255));

    struct Case {
        const char* routine;
        bool changes;
    };
    // Desert and volcano have no cell for index 2, so with the index fixed there they change
    // nothing on this level.
    for (Case c : {Case{"RandomSkyBox", true}, Case{"RandomSkyBox_Snow", true},
                   Case{"RandomSkyBox_desert", false}, Case{"RandomSkyBox_Volcano", false}}) {
        // A single seed could land on 2 by chance; several show that the draw does not matter.
        for (uint64_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(std::string(c.routine) + " seed " + std::to_string(seed));
            look.skybox = nullptr;
            look.fog = false;
            world.random().Seed(seed);
            ASSERT_TRUE(engine::CallOperation(*loader, c.routine, {}));
            EXPECT_EQ(look.skybox, c.changes ? loader->Sky_Boxes[2] : nullptr);
            EXPECT_EQ(look.fog, c.changes);
        }
    }
}

// The loader, its registration object and the paths belong to the scene and must stay; only the
// copy made under the loader goes. The children are counted after a frame, by when the removal has
// gone through.
TEST_F(LoadLevelTest, DestroyLoadedFreesTheLayoutCopyOnly) {
    WriteLayouts(1);
    LoadLevel* loader = Load();
    ASSERT_NE(loader, nullptr);
    ASSERT_EQ(Loaded(*loader), "Layout1");
    loader->DestroyLoaded();
    world.Frame();
    EXPECT_EQ(loader->transform().childCount(), 0);
    EXPECT_NE(world.Find("LevelLoader"), nullptr);
    EXPECT_NE(world.Find("Path1"), nullptr);
}

// The cases run on one loader without a reload, so their order matters: Ocean comes straight after
// Volcano and must leave the volcano decoration showing. All five objects are checked each time,
// so a decoration left on from the case before would be noticed.
TEST_F(LoadLevelTest, SetThemeShowsOneDecorationAndOceanChangesNothing) {
    WriteLayouts(1);
    LoadLevel* loader = Load();
    ASSERT_NE(loader, nullptr);
    struct Case {
        const char* theme;
        const char* shown;
    };
    for (Case c : {Case{"Forest", "Forest"}, Case{"Snow", "Snow"}, Case{"Desert", "Desert"},
                   Case{"Volcano", "Volcano"}, Case{"Ocean", "Volcano"}}) {
        SCOPED_TRACE(c.theme);
        ASSERT_TRUE(engine::CallOperation(*loader, "SetTheme", std::string(c.theme)));
        for (const char* name : {"Forest", "Snow", "Desert", "Ocean", "Volcano"}) {
            EXPECT_EQ(world.FindByPath(name)->activeSelf(), std::string(name) == c.shown) << name;
        }
    }
}

// A save holding more than three keys (from before keys stopped at three) reads as three.
TEST_F(LoadLevelTest, ThreeSavedKeysOrMoreShowTheChestScreenAtStartUp) {
    WriteLayouts(1);
    // 2 is the last count that keeps the screen hidden and 3 the first that shows it; 4 and 40
    // must act like 3. The panel starts inactive in the scene data on each load, so a shown screen
    // comes from that load's own keys.
    for (int keys : {2, 3, 4, 40}) {
        SCOPED_TRACE(keys);
        prefs().SetInt(SaveKeys::kKeys, keys);
        LoadLevel* loader = Load();
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->chestpanel->activeSelf(), keys >= 3);
    }
}

// The fresh store holds no keys, so the panel starts hidden and both calls really switch it: on
// with true, then off again with false.
TEST_F(LoadLevelTest, ShowChestSwitchesTheChestScreen) {
    WriteLayouts(1);
    LoadLevel* loader = Load();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(engine::CallOperation(*loader, "showChest", true));
    EXPECT_TRUE(loader->chestpanel->activeSelf());
    ASSERT_TRUE(engine::CallOperation(*loader, "showChest", false));
    EXPECT_FALSE(loader->chestpanel->activeSelf());
}

}  // namespace
