// The sound manager's creation: the first one registers and survives scene loads; a later copy hands its
// scene's volume sliders to the live manager and removes itself.
#include "audio/AudioManager_New.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/scene/ContentFolder.h"
#include "platform/ui/Slider.h"

namespace {

TEST(AudioManager_NewTest, TheFirstManagerLivesThroughReloadsAndTakesTheNewScenesSliders) {
    scenetest::ContentFolder content;
    content.Write("scenes/build.json", R"({"scenes": ["start", "game"]})");
    content.Scene("start", R"({"objects": []})");
    content.Scene("game", R"({"objects": [
        {"name": "Settings", "children": [
            {"id": 1, "name": "Music", "components": [{"type": "Slider"}]},
            {"id": 2, "name": "Effects", "components": [{"type": "Slider"}]}]},
        {"name": "SoundManager", "components": [{"type": "AudioManager_New", "BGM_music": 1, "SoundFx": 2}],
         "children": [{"name": "Confetti", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]}
    ]})");
    engine::World world(content.Options());
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    engine::GameObject* first = world.Find("SoundManager");
    ASSERT_NE(first, nullptr);
    AudioManager_New* manager = first->GetComponent<AudioManager_New>();
    EXPECT_EQ(AudioManager_New::instance(world).get(), manager);
    EXPECT_TRUE(first->persistent());

    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.Frame();
    // Only the first manager is left, with the reloaded scene's sliders.
    EXPECT_EQ(AudioManager_New::instance(world).get(), manager);
    EXPECT_EQ(world.Find("SoundManager"), first);
    EXPECT_EQ(world.FindByPath("SoundManager/Confetti")->transform().parent(), &first->transform());
    engine::GameObject* music = world.FindByPath("Settings/Music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(manager->BGM_music.get(), music->GetComponent<engine::Slider>());
    EXPECT_EQ(manager->SoundFx.get(), world.FindByPath("Settings/Effects")->GetComponent<engine::Slider>());

    size_t managers = 0;
    for (engine::Transform* root : world.rootTransforms()) {
        if (root->gameObject().GetComponent<AudioManager_New>()) ++managers;
    }
    EXPECT_EQ(managers, 1u);
}

}  // namespace
