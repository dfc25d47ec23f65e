// The references to the screens that the runner, the boss fight, the chest screen and the level track
// hold: scene data points them at the screen manager, and at an object without one the load fails with an
// error that names what is missing.
#include <gtest/gtest.h>

#include <string>

#include "flow/ScoreUI.h"
#include "platform/core/World.h"
#include "platform/scene/ContentFolder.h"
#include "player/RunScreens.h"
#include "progress/LevelProgressionBar.h"
#include "shop/ShowChest.h"

namespace {

struct Holder {
    const char* type;   // the component holding the reference
    const char* field;  // its field
};

std::string Scene(const Holder& h, int target) {
    return std::string(R"({"objects": [
        {"id": 1, "name": "Screens", "components": [{"type": "ScoreUI"}]},
        {"id": 2, "name": "Plain"},
        {"id": 3, "name": "Holder", "components": [{"type": ")") +
           h.type + R"(", ")" + h.field + R"(": )" + std::to_string(target) + "}]}]}";
}

RunScreens* Held(engine::World& world, const Holder& h) {
    engine::GameObject* o = world.Find("Holder");
    if (!o) return nullptr;
    if (std::string(h.type) == "LevelProgressionBar") return o->GetComponent<LevelProgressionBar>()->scoreUI.get();
    return o->GetComponent<ShowChest>()->uimanage.get();
}

TEST(RunScreens, ReferencesFindTheScreenManagerOrNameWhatIsMissing) {
    for (const Holder& h : {Holder{"LevelProgressionBar", "scoreUI"}, Holder{"ShowChest", "uimanage"}}) {
        scenetest::ContentFolder content;
        content.Write("scenes/found.json", Scene(h, 1));
        content.Write("scenes/missing.json", Scene(h, 2));
        engine::World world(content.Options());

        ASSERT_EQ(world.LoadSceneNow("found"), std::nullopt) << h.type;
        engine::GameObject* screens = world.Find("Screens");
        ASSERT_NE(screens, nullptr);
        EXPECT_EQ(Held(world, h), screens->GetComponent<ScoreUI>()) << h.type;

        auto error = world.LoadSceneNow("missing");
        ASSERT_NE(error, std::nullopt) << h.type;
        EXPECT_NE(error->find("has no RunScreens"), std::string::npos) << *error;
        EXPECT_NE(error->find(h.field), std::string::npos) << *error;
    }
}

}  // namespace
