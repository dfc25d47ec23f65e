// The ragdoll boss fighter on a small rig: bosses whose hip and spine carry jointed bodies, the loader,
// the player and the result panel. The table, the ragdoll switch, the launch with its trail, the landing
// that starts the result panel, the pay-out from the total and the wipe of every save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "boss/Bmoveup.h"
#include "boss/FighterRig.h"
#include "boss/PHealth.h"
#include "boss/RageBar.h"
#include "economy/SaveKeys.h"
#include "flow/LoadLevel.h"
#include "flow/ScoreUI.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "player/PlayerController.h"

namespace {

using namespace engine;

// Follows a Bmoveup fight from the choice of the boss to the pay-out, first on a rig built in code
// and then in the shipped "ragdoll" scene. The rig writes boss templates to a content folder, and
// Build() makes a world around them for one level. The tests then set the fighter's state or call
// its methods, step the world, and read the result from its fields, the prefs and the captured
// log. The launch and the result panel unfold only as frames run, so the timings are counted in
// frames of this length.
constexpr float kFrame = 1.0f / 60.0f;

// A test calls Build() before it uses any pointer below. Build() may be called again: it replaces
// the world and sets every one of those pointers anew, so a pointer kept from an earlier build is
// dead. The content folder is shared by all builds of a test.
class RagdollRig : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            // Each mold is a Hips body with a Spine body 0.3 above it, tied by a joint. The
            // joint's connectedBody is the id given to Hips, and its anchor, 0.15 below the Spine,
            // lies halfway between the two. The loop number sits between two raw strings and gives
            // the tags mold0 to mold2.
            content.Template("Ragdolls/Boss" + std::to_string(i),
                             R"({"name": "Mold", "tag": "mold)" + std::to_string(i) + R"(",
                "components": [{"type": "Animator"}],
                "children": [{"name": "Root", "children": [{"id": 1, "name": "Hips", "position": [0, 1, 0],
                    "components": [{"type": "RigidBody"}, {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}],
                    "children": [{"name": "Spine", "position": [0, 0.3, 0], "components": [
                        {"type": "RigidBody"}, {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]},
                        {"type": "Joint", "connectedBody": 1, "anchor": [0, -0.15, 0]}]}]}]}]})");
        }
    }

    void Build(int32_t level, bool bonus = false) {
        w = std::make_unique<World>(content.Options());
        GameObject& loaderObj = w->CreateObject("Loader");
        loader = loaderObj.AddComponent<LoadLevel>();
        loader->currentlevel = level;
        loader->Hammmer = engine::Ref(&w->CreateObject("Hammer"));
        LoadLevel::isBonus(*w) = bonus;
        // The layout the loader created for this level.
        w->CreateObject("Layout").transform().SetParent(&loaderObj.transform());

        GameObject& uiObj = w->CreateObject("ScoreUI");
        ui = uiObj.AddComponent<ScoreUI>();

        GameObject& playerObj = w->CreateObject("Player");
        // Inactive while it is wired, so that the controller does not start without its spawn
        // points. The fight object below is handled the same way.
        playerObj.SetActive(false);
        playerObj.AddComponent<RigidBody>()->isKinematic = true;
        playerObj.AddComponent<PHealth>();
        player = playerObj.AddComponent<PlayerController>();
        player->SpawnLevelPoints = {Ref(&w->CreateObject("Spawn")), Ref(&w->CreateObject("Revive"))};
        playerObj.SetActive(true);

        GameObject& floor = w->CreateObject("Ground");
        floor.tag = "Environment";
        // With a height of 1 the top lies at y = -0.5. The floor reaches from z = -100 to 300, so
        // a launch from z = 10 at 50 units a second for five seconds, ending near 260, still has
        // ground below it.
        floor.transform().SetPosition({0, -1, 100});
        floor.AddComponent<BoxCollider>()->size = Vec3(20, 1, 400);

        GameObject& startObj = w->CreateObject("Start");
        startObj.transform().SetLocalPosition({0, 0, 10});
        fight = &w->CreateObject("BossFight");
        fight->SetActive(false);
        fight->transform().SetLocalPosition({0, 0.5f, 10});
        body = fight->AddComponent<RigidBody>();
        body->isKinematic = true;
        capsule = fight->AddComponent<CapsuleCollider>();
        fighter = fight->AddComponent<Bmoveup>();
        claimButton = bosstest::WireFighter(*w, *fighter, ui, playerObj, body, startObj);
        // Two units beyond the boss, which stands at z = 10: the trail test relies on the boss
        // starting short of this marker.
        fighter->End_target->transform().SetPosition({0, 0, 12});
        trail = &w->CreateObject("Trail");
        fighter->color_Follow = engine::Ref(trail);
        // The order matters, as the fighter picks its boss from this list by level.
        for (int i = 0; i < 3; ++i) {
            std::string path = "Ragdolls/Boss" + std::to_string(i);
            fighter->BossMolds.push_back(Prefab{path, w->resources().Load(path)});
        }
        fight->SetActive(true);
        // One frame lets the fighter do its start-up work, so tests find the boss already spawned
        // when Build() returns.
        w->Frame();
    }

    void Run(float seconds) {
        // The small margin absorbs rounding in the summed time. For one second the loop stops
        // after 60 frames, even if 60 steps add up to slightly less than 1.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) w->Frame();
    }
    // Null when the level has no boss, which the level test counts on.
    GameObject* SpawnedBoss() const {
        Transform* t = fight->transform().Find("BOSS");
        return t ? &t->gameObject() : nullptr;
    }
    // The boss is beaten: its ragdoll goes limp and the launch begins.
    void Knockout() {
        // Growth and coins add up to 40, the base that the landing test expects to be multiplied.
        player->GrowScore = 30;
        player->CoinScore = 10;
        fighter->Death();
        // Death() switches the ragdoll on; this flag, kept per world and not in the fighter, is
        // set by hand here to begin the flight.
        Bmoveup::isdead(*w) = true;
    }

    scenetest::ContentFolder content;
    std::unique_ptr<World> w;
    LoadLevel* loader = nullptr;
    ScoreUI* ui = nullptr;
    PlayerController* player = nullptr;
    GameObject* fight = nullptr;
    GameObject* trail = nullptr;
    RigidBody* body = nullptr;
    CapsuleCollider* capsule = nullptr;
    Bmoveup* fighter = nullptr;
    Button* claimButton = nullptr;
};

TEST_F(RagdollRig, TheLevelNumberMod5PicksTheBossOrNone) {
    struct Case {
        int32_t level;
        bool boss;
        float scale, maxGrow, killGrow;
    };
    for (Case c :
         {Case{5, true, 7, 2.3f, 1.5f}, Case{6, true, 5, 1.5f, 1.0f}, Case{7, true, 6, 1.8f, 1.2f},
          Case{8, false, 0, 2.0f, 1.3f}, Case{9, false, 0, 2.0f, 1.3f}, Case{100, true, 7, 2.3f, 1.5f}}) {
        SCOPED_TRACE(c.level);
        Build(c.level);
        GameObject* boss = SpawnedBoss();
        EXPECT_EQ(boss != nullptr, c.boss);
        EXPECT_FLOAT_EQ(player->maxGrow, c.maxGrow);
        EXPECT_FLOAT_EQ(player->GrowtokillBoss, c.killGrow);
        EXPECT_FALSE(fighter->Deathafter);
        // The scale of 0 in the cases without a boss is a filler and is never compared.
        if (!boss) continue;
        EXPECT_EQ(boss->transform().localScale(), Vec3(c.scale));
        ASSERT_NE(fighter->pivot.get(), nullptr);
        EXPECT_EQ(fighter->pivot->name, "Hips");
    }
}

TEST_F(RagdollRig, SetUpSwitchesTheRagdollOffAndDeathSwitchesItOn) {
    Build(6);
    // The fight object's own body and capsule are under it too.
    ASSERT_EQ(fighter->ragdollBodies().size(), 3u);
    ASSERT_EQ(fighter->ragdollColliders().size(), 3u);
    // The two modes are exact opposites. Animated: animator on, bodies kinematic, colliders off.
    // Ragdoll: animator off, bodies dynamic, colliders on. The fight object's own body switches
    // along with the bones, which is what lets it fly.
    auto check = [&](bool ragdoll) {
        EXPECT_EQ(fighter->Banim->enabled(), !ragdoll);
        for (auto& b : fighter->ragdollBodies()) EXPECT_EQ(b->isKinematic, !ragdoll) << b->gameObject().name;
        for (auto& c : fighter->ragdollColliders()) EXPECT_EQ(c->enabled(), ragdoll) << c->gameObject().name;
    };
    check(false);
    fighter->Death();
    check(true);
    EXPECT_FALSE(fighter->TapTapText->activeSelf());
    EXPECT_TRUE(fighter->ColorFollow);
    // Let the physics step once with the freed bodies, then make sure that the joint still holds
    // the spine to the hips.
    w->Frame();
    Transform* spine = fight->transform().Find("BOSS/Root/Hips/Spine");
    ASSERT_NE(spine, nullptr);
    EXPECT_TRUE(spine->gameObject().GetComponent<Joint>()->connected());
}

TEST_F(RagdollRig, TheLaunchHoldsItsVelocityForFiveSecondsThenStops) {
    Build(6);
    CaptureLogSink log;
    // Gravity would bend the flight; the hold is what is measured.
    body->useGravity = false;
    Knockout();
    Run(1);
    EXPECT_EQ(body->velocity(), Vec3(0, 10, 50));
    // The hips are dragged along with the flight.
    EXPECT_LT(glm::length(fighter->pivot->transform().position() -
                          (fight->transform().position() + fighter->Offset)),
              1.0f);
    // Brings the flight to 4.9 seconds, just short of the end; the next run takes it to 5.1. The
    // two checks pin the hold to five seconds within a tenth or so.
    Run(3.9f);
    EXPECT_FALSE(fighter->Deathafter);
    Run(0.2f);
    EXPECT_TRUE(fighter->Deathafter);
    // The stop is checked one frame after the flag, with some tolerance, as the body need not be
    // perfectly still.
    w->Frame();
    EXPECT_LT(glm::length(body->velocity()), 0.5f);
    auto errors = log.Texts(LogLevel::Error);
    EXPECT_GE(std::count(errors.begin(), errors.end(), std::string(34, ',')), 1);
}

TEST_F(RagdollRig, TheTrailStretchesWhileTheBossIsPastTheEndUntilItLands) {
    Build(6);
    fighter->ColorFollow = true;
    // Behind the end marker nothing grows.
    w->RunFrames(10);
    EXPECT_FLOAT_EQ(trail->transform().localScale().z, 1.0f);
    fight->transform().SetPosition({0, 0.5f, 20});
    w->RunFrames(10);
    // Ten frames add 0.010, so the trail grows by 0.001 a frame, and only along z.
    EXPECT_NEAR(trail->transform().localScale().z, 1.010f, 1e-5f);
    EXPECT_FLOAT_EQ(trail->transform().localScale().x, 1.0f);
    fighter->HitFloor = true;
    w->RunFrames(10);
    // Ten more frames add only 0.001: the frame that sees the landing still stretches the trail
    // once, then clears ColorFollow, and the other nine change nothing.
    EXPECT_NEAR(trail->transform().localScale().z, 1.011f, 1e-5f);
    EXPECT_FALSE(fighter->ColorFollow);
}

TEST_F(RagdollRig, LandingOnTheGroundStartsTheResultPanelOnce) {
    Build(6);
    // Written after Build(), so the prefab is loaded and assigned by hand here.
    content.Template("Effects/Burst", R"({"name": "LandingBurst"})");
    fighter->landingBurst = Prefab{"Effects/Burst", w->resources().Load("Effects/Burst")};
    ASSERT_TRUE(fighter->landingBurst);
    CaptureLogSink log;
    Knockout();
    // Up and out, then down onto the ground.
    bool burstInFlight = false;
    int frame = 0;
    for (; frame < 9 * 60 && !fighter->FinalHit; ++frame) {
        w->Frame();
        // A burst counts as early only while FinalHit is unset; one that appears in the same frame
        // as the hit is allowed.
        if (!fighter->FinalHit) burstInFlight = burstInFlight || w->Find("LandingBurst") != nullptr;
    }
    ASSERT_TRUE(fighter->FinalHit);
    EXPECT_FALSE(burstInFlight) << "a burst before the boss came down";
    EXPECT_TRUE(log.Contains(LogLevel::Error, ">>>>>>>>>>wwweee"));
    // It lands with a burst on the ground, under the boss as it comes down, within three seconds.
    GameObject* burst = nullptr;
    // The same counter runs on from the landing, so that the frames spent here are included in the
    // total used below.
    for (const int landed = frame; frame < landed + 3 * 60 + 1 && !burst; ++frame) {
        w->Frame();
        burst = w->Find("LandingBurst");
    }
    ASSERT_NE(burst, nullptr) << "no burst where the boss landed";
    ASSERT_NE(fighter->pivot.get(), nullptr);
    // The floor's centre is at -1 and its height is 1, which puts its top at -0.5.
    EXPECT_LT(std::abs(burst->transform().position().y - (-0.5f)), 0.6f) << "the burst is on the ground's top";
    EXPECT_LT(std::abs(burst->transform().position().z - fighter->pivot->transform().position().z), 1.5f)
        << "the burst is under the boss";
    // Tops the time since the knockout up to 540 frames, or nine seconds, so the wait for the
    // panel does not depend on when the boss landed.
    w->RunFrames(9 * 60 - frame);
    Run(7);
    EXPECT_TRUE(fighter->deathCanvas->activeSelf());
    EXPECT_TRUE(fighter->Claim->activeSelf());
    EXPECT_TRUE(claimButton->interactable);
    EXPECT_TRUE(fighter->HitFloor);
    int32_t multiplier = fighter->ShowScore();
    EXPECT_GT(multiplier, 1);
    // Knockout() gave 30 growth and 10 coins, so a multiplier of 3, for example, would make a
    // total of 120.
    EXPECT_EQ(fighter->total, multiplier * 40);
    EXPECT_EQ(fighter->Total->text, std::to_string(fighter->total));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "jsgiusg"));
    auto infos = log.Texts(LogLevel::Info);
    EXPECT_EQ(std::count(infos.begin(), infos.end(), "jsgiusg"), 1);
    // Bouncing and sliding along the ground touches it again and again: one result sequence all the same.
    auto errors = log.Texts(LogLevel::Error);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), ">>>>>>>>>>wwweee"), 1);
}

TEST_F(RagdollRig, TheClaimsPayTheTotalWhateverTheLabelSays) {
    struct Case {
        bool twice;
        bool bonus;
        int32_t coins;
    };
    // Starting from 50 coins with a total of 80, the double claim gives 50 + 160 = 210 and the
    // plain one 50 + 80 = 130. The label's 7 must not enter the sum, and a bonus level pays the
    // same.
    for (Case c : {Case{true, false, 210}, Case{false, false, 130}, Case{true, true, 210}}) {
        SCOPED_TRACE(testing::Message() << c.twice << c.bonus);
        Build(6, c.bonus);
        Prefs& p = w->prefs();
        p.SetInt(SaveKeys::kCoins, 50);
        p.SetInt(SaveKeys::kLevel, 1);
        p.SetInt(SaveKeys::kBonusLevelCount, 3);
        p.SetInt(SaveKeys::kRestart, 1);
        // The keys are held by the score panel until a claim saves them to the prefs.
        ui->Keys = 2;
        fighter->total = 80;
        fighter->BossStregth->text = "7";
        if (c.twice) {
            fighter->LoadSceneClaimCoins();
        } else {
            fighter->loadthescene();
        }
        EXPECT_EQ(p.GetInt(SaveKeys::kCoins), c.coins);
        EXPECT_EQ(p.GetInt(SaveKeys::kLevel), 2);
        EXPECT_EQ(p.GetInt(SaveKeys::kBonusLevelCount), 2);
        EXPECT_EQ(p.GetInt(SaveKeys::kKeys), 2);
        EXPECT_EQ(p.GetInt(SaveKeys::kRestart), 0);
        w->Frame();
        // The rig has no scene to load, so a failed load is the proof that the claim asked for
        // one. The request is carried out in the frame above.
        EXPECT_TRUE(w->failedSceneLoad().has_value());
        // The level's layout goes before the reload.
        EXPECT_EQ(loader->transform().childCount(), 0);
    }
}

// However many claims reach the panel (fingers, rewarded answers, the plain claim after the double one),
// the first pays and the rest do nothing.
TEST_F(RagdollRig, OnlyThePanelsFirstClaimPays) {
    struct Case {
        bool firstTwice;
        int32_t coins;
    };
    for (Case c : {Case{true, 210}, Case{false, 130}}) {
        SCOPED_TRACE(c.firstTwice);
        Build(6);
        Prefs& p = w->prefs();
        p.SetInt(SaveKeys::kCoins, 50);
        p.SetInt(SaveKeys::kLevel, 1);
        fighter->total = 80;
        // No frame runs between the claims, so the first must shut out the others at once and not
        // when the scene reloads. If each paid, the longer sequence would end at 530 coins instead
        // of 210.
        if (c.firstTwice) fighter->LoadSceneClaimCoins();
        fighter->loadthescene();
        fighter->LoadSceneClaimCoins();
        fighter->loadthescene();
        EXPECT_EQ(p.GetInt(SaveKeys::kCoins), c.coins);
        // The level, too, may go up by one only.
        EXPECT_EQ(p.GetInt(SaveKeys::kLevel), 2);
    }
}

TEST_F(RagdollRig, ClearAllWipesEverySaveAndNothingElse) {
    Build(6);
    Prefs& p = w->prefs();
    p.SetInt(SaveKeys::kCoins, 500);
    p.SetInt(SaveKeys::kLevel, 12);
    p.SetString("PlayerName", "x");
    p.SetFloat("Volume", 0.5f);
    RageBar::Rage(*w) = 40;
    fighter->total = 80;
    // Called by its name through reflection, so the operation must stay registered as "clearall"
    // even if no C++ code calls it.
    ASSERT_TRUE(CallOperation(*fighter, "clearall", {}));
    // The last two keys are not among the game's own constants: the wipe has to take every entry,
    // not a list of known ones.
    for (const char* key : {SaveKeys::kCoins.data(), SaveKeys::kLevel.data(), "PlayerName", "Volume"}) {
        EXPECT_FALSE(p.HasKey(key)) << key;
    }
    // The run's own state is not a save.
    EXPECT_FLOAT_EQ(RageBar::Rage(*w), 40);
    EXPECT_EQ(fighter->total, 80);
    EXPECT_TRUE(fight->activeSelf());
    w->Frame();
    EXPECT_TRUE(w->failedSceneLoad().has_value());
}

TEST_F(RagdollRig, ResetOutsideABonusLevelHidesTheHammerAndEmptiesTheRage) {
    Build(6);
    RageBar::Rage(*w) = 70;
    // Outside a bonus level the hammer goes and the rage drops to 0. In the bonus build below the
    // hammer comes back and the rage stays at 70.
    fighter->ResetBoss();
    EXPECT_FALSE(loader->Hammmer->activeSelf());
    EXPECT_FLOAT_EQ(RageBar::Rage(*w), 0);
    Build(6, true);
    // Hidden by hand first, so that the check shows ResetBoss() turning it on rather than finding
    // it on.
    loader->Hammmer->SetActive(false);
    RageBar::Rage(*w) = 70;
    fighter->ResetBoss();
    EXPECT_TRUE(loader->Hammmer->activeSelf());
    EXPECT_FLOAT_EQ(RageBar::Rage(*w), 70);
}

}  // namespace

namespace {

// The shipped fight: taps knock the ragdoll boss out, it flies, lands and lies still, and the claim shows.
TEST(RagdollFightSceneTest, TapsKnockTheBossOutAndItLandsAndLiesStill) {
    World w;
    // The load is only requested here; the frames that follow carry it out and let the boss spawn.
    w.LoadScene("ragdoll");
    w.RunFrames(3);
    GameObject* fight = w.Find("BossFight");
    ASSERT_NE(fight, nullptr);
    auto* fighter = fight->GetComponent<Bmoveup>();
    ASSERT_NE(fighter->boss.get(), nullptr);
    // The boss must be alive before each tap and dead after the last, so exactly the eighth tap
    // beats it. Press and release go into separate frames to make each a tap of its own.
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(Bmoveup::isdead(w));
        Input::Of(w).PushTouchDown(0, {360, 640});
        w.Frame();
        Input::Of(w).PushTouchUp(0, {360, 640});
        w.Frame();
    }
    EXPECT_TRUE(Bmoveup::isdead(w));
    // Stops as soon as the panel shows, and gives up after 22 seconds of frames so that a fight
    // that never ends fails the assertion below instead of hanging.
    for (int f = 0; f < 60 * 22 && !fighter->deathCanvas->activeSelf(); ++f) w.Frame();
    ASSERT_TRUE(fighter->deathCanvas->activeSelf());
    EXPECT_TRUE(fighter->FinalHit);
    // Five seconds at 50 units a second: the multiplier of a 250-unit flight.
    EXPECT_EQ(fighter->ShowScore(), 6);
    // Another five seconds for the heap to settle before its speed is measured.
    w.RunFrames(300);
    Transform* root = fight->transform().Find("BOSS/Root");
    ASSERT_NE(root, nullptr);
    // Visits only the direct children of Root, and each of them needs a RigidBody. The height
    // limits catch a bone that sank through the ground or was thrown up.
    for (Transform* bone : root->children()) {
        SCOPED_TRACE(bone->gameObject().name);
        EXPECT_LT(bone->position().y, 3.0f);
        EXPECT_GT(bone->position().y, 0.0f);
        // At rest on the ground: the heap no longer kicks itself awake.
        EXPECT_LT(glm::length(bone->gameObject().GetComponent<RigidBody>()->velocity()), 0.02f);
    }
    // Pressed by its path in the scene, so renaming any object along it breaks this check.
    EXPECT_TRUE(UISystem::Of(w).PressButton("BossFight/FightCanvas/Result/Claim"));
}

}  // namespace
