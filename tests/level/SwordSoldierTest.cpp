// The sword soldier's patrol between the fixed world bounds, and its stop once the player reaches it.
#include <gtest/gtest.h>

#include <algorithm>

#include "LevelFixture.h"
#include "level/SwordSoldier.h"
#include "level/TestTrigger.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Resources.h"
#include "player/PlayerController.h"

using namespace engine;
using level_test::LevelWorld;

namespace {

// Drives the soldier in a real world, frame by frame, and checks its position, its speed and the
// flags it leaves on its animator. The helper builds a soldier on the fixture's current world and
// records its animator in a shared pointer, so that pointer belongs to the soldier built last. One
// test swaps in a fresh world for each player size, and the helper follows it. The last tests work
// on the shipped template and on a small trigger piece instead.
class SwordSoldierTest : public ::testing::Test, public LevelWorld {
protected:
    // A soldier at world x = `x` turned `yaw` degrees about y (180: facing back along the track).
    SwordSoldier& Soldier(float x, float yaw, float speed) {
        GameObject& obj = w->CreateObject("SwordSoldier");
        // Kept inactive until the components are on and the speed is set, so code that runs on
        // activation finds them all in place.
        obj.SetActive(false);
        obj.tag = "SwordSoldier";
        obj.transform().SetPosition({x, 0, 40});
        obj.transform().SetEulerAngles({0, yaw, 0});
        obj.AddComponent<BoxCollider>()->isTrigger = true;
        // No controller is given here; the tests read back the bools and triggers that code sets
        // on the animator.
        anim = obj.AddComponent<Animator>();
        SwordSoldier* s = obj.AddComponent<SwordSoldier>();
        s->speed = speed;
        obj.SetActive(true);
        return *s;
    }
    float X(const SwordSoldier& s) const { return s.transform().position().x; }
    Animator* anim = nullptr;
};

TEST_F(SwordSoldierTest, FacingBackItWalksToMinusOnePointTwoThenToThreeAndBack) {
    SwordSoldier& s = Soldier(0, 180, 2);
    EXPECT_FLOAT_EQ(s.Xpos, 0);
    const float step = 2.0f / 60;
    // Turning points, in order, with the animator's bool after each.
    struct Turn {
        float x;
        bool animMoveRight;
    };
    std::vector<Turn> turns;
    float last = X(s);
    int heading = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        w->Frame();
        const float x = X(s);
        // A frame without movement counts as heading toward -x, so a standstill after a walk
        // toward +x would show up as a turn.
        const int now = x > last ? 1 : -1;
        if (heading == 0) {
            EXPECT_EQ(now, -1) << "it sets off toward -x";
        }
        // The reversal shows one frame late, so the turning point is the previous position, not
        // the current one.
        if (heading != 0 && now != heading) turns.push_back({last, anim->GetBool("moveright")});
        heading = now;
        last = x;
        // The soldier may overshoot a bound before it turns: at 2 units/s a step is about 0.033,
        // so x may reach about -1.267.
        EXPECT_GE(x, -1.2f - 2 * step);
        EXPECT_LE(x, 3 + 2 * step);
        EXPECT_NEAR(s.transform().position().z, 40, 1e-4);
    }
    // 4.2 units a leg at 2 units/s: five turns in twelve seconds.
    ASSERT_GE(turns.size(), 4u);
    for (size_t i = 0; i < turns.size(); ++i) {
        const bool atLow = i % 2 == 0;
        EXPECT_NEAR(turns[i].x, atLow ? -1.2f : 3.0f, 2 * step) << i;
        // The animator's bool is the opposite of the soldier's own field: after the first turn, at
        // -1.2, the bool is true while moveright is false.
        EXPECT_EQ(turns[i].animMoveRight, atLow) << i;
    }
    // Walking toward +x means walking its own -right.
    EXPECT_EQ(s.moveright, turns.size() % 2 == 0);
}

TEST_F(SwordSoldierTest, FacingDownTheTrackItLeavesTheBoundsForGood) {
    for (float start : {0.0f, 2.9f}) {
        SCOPED_TRACE(start);
        SwordSoldier& s = Soldier(start, 0, 2);
        RunFor(5);
        // Five seconds at 2 units/s cover about 10 units, so even the start at 0 ends far beyond
        // 3.
        EXPECT_GT(X(s), start + 9);
        EXPECT_TRUE(s.moveright);
        w->Destroy(&s.gameObject());
        w->Frame();
    }
}

TEST_F(SwordSoldierTest, OneContactStopsThePatrolWhateverBecomesOfThePlayer) {
    for (float playerScale : {1.0f, 1.5f}) {
        SCOPED_TRACE(playerScale);
        LevelWorld fresh;
        // Soldier and RunFor work on w, so the swap makes them use the fresh world; the swap at
        // the loop's end gives the fixture its own world back.
        std::swap(w, fresh.w);
        GameObject& playerObj = w->CreateObject("Player");
        playerObj.tag = "Player";
        playerObj.transform().SetLocalScale({playerScale, playerScale, playerScale});
        auto* player = playerObj.AddComponent<PlayerController>();
        SwordSoldier& s = Soldier(1, 180, 0.4f);
        RunFor(0.5f);
        const float before = X(s);
        EXPECT_LT(before, 1);

        // The contact is delivered by a direct call, so the test doesn't depend on the two
        // colliders meeting.
        player->OnTriggerEnter(*s.gameObject().GetComponent<Collider>());
        EXPECT_EQ(s.speed, 0);
        EXPECT_TRUE(anim->GetBool("SwordHit"));
        // Of the two sizes only 1.5 is above 1.1, so only the larger player fells the soldier;
        // both stop it.
        EXPECT_EQ(anim->GetTrigger("death"), playerScale > 1.1f);
        RunFor(10);
        EXPECT_FLOAT_EQ(X(s), before);
        std::swap(w, fresh.w);
    }
}

TEST_F(SwordSoldierTest, TheShippedSoldierSwingsOnContactAndItsSwingCallsTheSoundOperation) {
    auto tmpl = w->resources().Load("Level/SwordSoldier");
    ASSERT_NE(tmpl, nullptr);
    GameObject* obj = Instantiate(*w, *tmpl, InstantiateParams{nullptr, Vec3{1, 0, 40}, std::nullopt});
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->tag, "SwordSoldier");
    auto* soldier = obj->GetComponent<SwordSoldier>();
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(soldier->thisanim, nullptr);
    soldier->AttackPlayer();
    RunFor(0.2f);
    EXPECT_TRUE(soldier->thisanim->IsInState("Swing"));
    AnimationClipRef swing = soldier->thisanim->controller()->FindClip("SoldierSwing");
    ASSERT_NE(swing, nullptr);
    ASSERT_EQ(swing->events.size(), 1u);
    EXPECT_EQ(swing->events[0].op, "playSwingSound");
    // Calls the operation by the name and argument stored in the clip, so a name in the data that
    // no component answers to fails here.
    EXPECT_EQ(CallOperationOnObject(*obj, swing->events[0].op, swing->events[0].arg), 1);
    soldier->Dead();
    RunFor(1);
    EXPECT_TRUE(soldier->thisanim->IsInState("Down"));
}

TEST_F(SwordSoldierTest, TheTestPieceSetsItsChildAnimatorsBool) {
    GameObject& obj = w->CreateObject("Test");
    // The child and its animator exist before activation, so a lookup made then can find them.
    obj.SetActive(false);
    auto* child = w->CreateObject("Dummy", &obj.transform()).AddComponent<Animator>();
    auto* test = obj.AddComponent<TestTrigger>();
    obj.SetActive(true);
    test->AttackPlayerTest();
    EXPECT_TRUE(child->GetBool("Test"));
}

}  // namespace
