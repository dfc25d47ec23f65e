// Edit, save, reload: a script places a coin row in Level1 and saves it into a content folder of its own;
// the files change by that row alone, and a second game on that folder meets the row and picks its coins up.
// The script's edit lines are read like any other script line, and bad ones are refused with their line.
#include <gtest/gtest.h>

#include <set>

#include "editor/EditSession.h"
#include "editor/EditorContent.h"
#include "flow/GameAtLevel.h"
#include "flow/LoadLevel.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UISystem.h"
#include "player/PathFollower.h"
#include "player/PlayerController.h"

using editor_test::EditorContent;
using editor_test::ReadText;
using engine::Json;

namespace {

std::vector<std::string> ContentNames(const std::filesystem::path& layout) {
    Json j;
    std::string error;
    EXPECT_TRUE(engine::ReadJsonFile(layout, j, error)) << error;
    std::vector<std::string> names;
    for (const Json& c : j["children"]) {
        if (c["name"] != "Content") continue;
        for (const Json& g : c["children"]) names.push_back(g["name"].get<std::string>());
    }
    return names;
}

}  // namespace

TEST(EditRoundTripTest, AScriptedCoinRowIsSavedAsOneLineAndOneGroupAndTheNextRunPicksItUp) {
    EditorContent content;
    const std::string listBefore = ReadText(content.ListFile());
    std::vector<std::string> groupsBefore = ContentNames(content.LayoutFile());
    {
        engine::WorldOptions options;
        options.contentDir = content.dir();
        engine::World world(std::move(options));
        ASSERT_EQ(game_test::LoadGameAtLevel(world, 1, 3), std::nullopt);
        editor::EditorConfig config;
        config.contentDir = content.dir();
        config.generator = EditorContent::Generator();
        editor::EditSession session(world, config);
        ASSERT_EQ(session.Open(), std::nullopt);
        std::string error;
        auto script = engine::InputScript::Parse("f2 edit place coins 150 0\nf3 edit save\n", error);
        ASSERT_TRUE(script) << error;
        engine::Input::Of(world).SetScript(std::move(*script));
        for (int i = 0; i < 5; ++i) {
            world.Frame();
            session.Update();
        }
        EXPECT_EQ(session.failures(), 0) << session.status();
        EXPECT_FALSE(session.dirty());
    }
    // One line more in the beat list (after the last beat before it, here the last) and one group more in
    // the layout.
    const std::string expected = listBefore + "z 150: coins, lane 0, count 4\n";
    EXPECT_EQ(ReadText(content.ListFile()), expected);
    std::vector<std::string> groupsAfter = ContentNames(content.LayoutFile());
    groupsBefore.push_back("z150 coins lane0");
    EXPECT_EQ(groupsAfter, groupsBefore);

    // A second game on the saved folder: the row is in the live scene, and running through it takes its coins.
    engine::WorldOptions options;
    options.contentDir = content.dir();
    engine::World world(std::move(options));
    ASSERT_EQ(game_test::LoadGameAtLevel(world, 1, 3), std::nullopt);
    LoadLevel* loader = LoadLevel::instance(world).get();
    ASSERT_NE(loader, nullptr);
    engine::GameObject* row = world.FindByPath(engine::ScenePath(loader->gameObject()) + "/Level1/Content/z150 coins lane0");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->transform().childCount(), 4);
    PlayerController* player = PlayerController::instance(world).get();
    ASSERT_NE(player, nullptr);
    world.Frame();
    ASSERT_TRUE(engine::UISystem::Of(world).PressButton("Canvas/Menu/StartButton"));
    for (int i = 0; i < 240 && !player->gamestarted; ++i) world.Frame();
    ASSERT_TRUE(player->gamestarted);
    const int32_t coinsBefore = player->CoinScore;
    player->pathFollower->distanceTravelled = 144;
    for (int i = 0; i < 240 && player->pathFollower->distanceTravelled < 162; ++i) world.Frame();
    EXPECT_EQ(player->CoinScore - coinsBefore, 4);
    EXPECT_EQ(row->transform().childCount(), 0);
}

TEST(EditScriptTest, EditLinesReachTheEditorAndBadOnesAreRefusedWithTheirLine) {
    std::string error;
    auto script = engine::InputScript::Parse("f1 edit select Level1/Content/z40 wall\nf1 edit move 60 -2.8\nf2 edit undo\n", error);
    ASSERT_TRUE(script) << error;
    engine::World world;
    engine::Input& input = engine::Input::Of(world);
    input.SetScript(std::move(*script));
    world.Frame();
    EXPECT_EQ(input.editCommands(), (std::vector<std::string>{"select Level1/Content/z40 wall", "move 60 -2.8"}));
    world.Frame();
    EXPECT_EQ(input.editCommands(), std::vector<std::string>{"undo"});
    world.Frame();
    EXPECT_TRUE(input.editCommands().empty());

    const std::pair<const char*, const char*> bad[] = {
        {"1 edit", "line 1: unknown edit command ''"},
        {"1 edit fly 3", "line 1: unknown edit command 'fly'"},
        {"\n1 edit move 60", "line 2: edit move Z LANE"},
        {"1 edit move sixty 0", "line 1: edit move Z LANE"},
        {"1 edit place coins 60", "line 1: edit place TEMPLATE Z LANE"},
        {"1 edit set count", "line 1: edit set FIELD VALUE"},
        {"1 edit select", "line 1: edit select PATH"},
        {"1 edit undo twice", "line 1: edit undo takes nothing more"},
    };
    for (const auto& [text, message] : bad) {
        EXPECT_FALSE(engine::InputScript::Parse(text, error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << text << " -> " << error;
    }
}
