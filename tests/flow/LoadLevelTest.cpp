// The level loader as the game scene lays it out: its fields from scene data, registration across a
// reload, the bonus flag's copy and the chest switch.
#include "flow/LoadLevel.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/fx/Light.h"
#include "platform/scene/ContentFolder.h"
#include "player/PathFollower.h"

namespace {

constexpr const char* kGameScene = R"({"objects": [
    {"id": 1, "name": "Sun", "components": [{"type": "Light"}]},
    {"id": 2, "name": "ChestPanel", "active": false},
    {"id": 3, "name": "Path1"}, {"id": 4, "name": "Path2"}, {"id": 5, "name": "Path3"},
    {"id": 6, "name": "PlayerFollower", "components": [{"type": "PathFollower", "speed": 0}]},
    {"id": 7, "name": "HammerProp"},
    {"name": "LevelLoader", "components": [{"type": "LoadLevel", "directionalLight": 1, "themes": [3, 4],
        "chestpanel": 2, "materials": [], "MaxLevelsinTheme": 4, "level1": null, "level2": null,
        "lpath1": 3, "lpath2": 4, "lpath3": 5, "playerpath": 6,
        "Sky_Boxes": [{"name": "Dawn"}, {"name": "Noon"}, {"name": "Dusk"}],
        "Hammmer": 7, "BonusLevlNumber": 5, "currentTheme": 0, "BonusLevelId": 0, "ThisLevelNumber": 0,
        "currentlevel": 0, "check1": false}]}
]})";

class LoadLevelTest : public ::testing::Test {
protected:
    LoadLevelTest() {
        content.Write("scenes/build.json", R"({"scenes": ["start", "game"]})");
        content.Scene("start", R"({"objects": []})");
        content.Scene("game", kGameScene);
    }

    LoadLevel* Load() {
        EXPECT_EQ(world.LoadSceneNow("game"), std::nullopt);
        engine::GameObject* loader = world.Find("LevelLoader");
        return loader ? loader->GetComponent<LoadLevel>() : nullptr;
    }

    scenetest::ContentFolder content;
    engine::World world{content.Options()};
};

TEST_F(LoadLevelTest, TheLoaderReadsItsLayoutFromSceneData) {
    LoadLevel* loader = Load();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->directionalLight.get(), world.Find("Sun")->GetComponent<engine::Light>());
    ASSERT_EQ(loader->themes.size(), 2u);
    EXPECT_EQ(loader->themes[1].get(), world.Find("Path2"));
    EXPECT_EQ(loader->lpath3.get(), world.Find("Path3"));
    EXPECT_EQ(loader->playerpath.get(), world.Find("PlayerFollower")->GetComponent<PathFollower>());
    EXPECT_EQ(loader->Sky_Boxes.size(), 3u);
    EXPECT_EQ(loader->Hammmer.get(), world.Find("HammerProp"));
    EXPECT_EQ(loader->BonusLevlNumber, 5);
    EXPECT_EQ(loader->MaxLevelsinTheme, 4);
}

TEST_F(LoadLevelTest, EachLoadOfTheGameSceneRegistersItsOwnLoader) {
    LoadLevel* first = Load();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LoadLevel::instance(world).get(), first);
    LoadLevel* spare = world.CreateObject("Spare").AddComponent<LoadLevel>();
    EXPECT_EQ(LoadLevel::instance(world).get(), first);
    EXPECT_NE(spare, first);

    LoadLevel* second = Load();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(LoadLevel::instance(world).get(), second);
}

TEST_F(LoadLevelTest, TheBonusFlagIsCopiedEveryFrame) {
    LoadLevel* loader = Load();
    ASSERT_NE(loader, nullptr);
    for (bool bonus : {true, false, true}) {
        LoadLevel::isBonus(world) = bonus;
        world.Frame();
        EXPECT_EQ(loader->check1, bonus);
    }
}

TEST_F(LoadLevelTest, ShowChestSwitchesTheChestScreen) {
    LoadLevel* loader = Load();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(engine::CallOperation(*loader, "showChest", true));
    EXPECT_TRUE(loader->chestpanel->activeSelf());
    ASSERT_TRUE(engine::CallOperation(*loader, "showChest", false));
    EXPECT_FALSE(loader->chestpanel->activeSelf());
}

}  // namespace
