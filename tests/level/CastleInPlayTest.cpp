// The castle at the end of the first level, in play: the scripted run wins the boss fight, and the boss's
// bulk on the "Boss" layer, thrown back by the knock-back flight, smashes the castle into its pieces once.
#include <gtest/gtest.h>

#include "boss/Enemy_Boss.h"
#include "level/CastleBreakParent.h"
#include "platform/core/World.h"
#include "platform/input/InputScript.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "tutorial/TutorialsSeen.h"

using namespace engine;

namespace {

TEST(CastleInPlayTest, TheFlyingBossSmashesTheCastleOnce) {
    World world;
    tutorial_test::MarkTutorialsSeen(world.prefs());
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    std::string error;
    auto script = InputScript::LoadFile(world.contentDir() / "scripts" / "boss_fight.txt", error);
    ASSERT_TRUE(script) << error;
    Input::Of(world).SetScript(std::move(*script));
    Ref<CastleBreakParent> castle(world.FindObjectOfType<CastleBreakParent>());
    ASSERT_TRUE(castle);
    Enemy_Boss* fighter = world.Find("BossFight")->GetComponent<Enemy_Boss>();
    bool brokenBeforeDeath = false, broken = false;
    size_t pieces = 0;
    for (int frame = 0; frame < 95 * 60 && !fighter->deathCanvas->activeSelf(); ++frame) {
        world.Frame();
        // The castle goes two seconds after it breaks: its state is read while it is there.
        if (CastleBreakParent* c = castle.get(); c && c->breaked && !broken) {
            broken = true;
            brokenBeforeDeath = !Enemy_Boss::isdead(world);
            pieces = c->rigidbodies.size();
        }
    }
    ASSERT_TRUE(Enemy_Boss::isdead(world));
    EXPECT_TRUE(broken);
    EXPECT_FALSE(brokenBeforeDeath) << "the fight itself leaves the castle standing";
    EXPECT_GT(pieces, 0u);
    EXPECT_FALSE(castle) << "the whole castle gives way to its pieces";
    EXPECT_NE(world.Find("BrokenCastle"), nullptr);
}

}  // namespace
