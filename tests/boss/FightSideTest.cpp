// The pieces beside the boss fight: the fire button held in the gun fight, the smoothed follow camera and
// the launch tester.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "boss/CHealth.h"
#include "boss/CamFollow.h"
#include "boss/Enemy_Boss.h"
#include "boss/PHealth.h"
#include "boss/ShootButton.h"
#include "boss/tset.h"
#include "flow/ScoreUI.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/path/SplinePath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerController.h"

namespace {

using namespace engine;

// Covers three separate parts that play beside the fight. The fire-button tests push touches into
// the input queue; a pointer trigger passes them to the button, which sets the player firing, and
// the shots lower the boss's bar a little later. The follow-camera tests compare positions after
// single frames with values worked out by hand. The launch tests let physics run past the
// five-second hold and check the body before and after it is released.
constexpr float kFrame = 1.0f / 60.0f;

// The gun fight: the player stopped before the boss, with the fire button on screen.
class FireButtonRig : public ::testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<World>();
        GameObject& ground = w->CreateObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>()->size = {20, 1, 40};

        GameObject& bossObj = w->CreateObject("BossFight");
        bossObj.transform().SetPosition({0, 0, 2});
        bossObj.AddComponent<BoxCollider>()->size = {2, 4, 1};
        bar = bossObj.AddComponent<CHealth>();
        bossObj.AddComponent<Enemy_Boss>();

        GameObject& pathObj = w->CreateObject("PlayerPath");
        auto* follower = pathObj.AddComponent<PathFollower>();
        follower->speed = 0;
        GameObject& playerObj = w->CreateObject("Player", &pathObj.transform());
        playerObj.SetActive(false);
        GameObject& feet = w->CreateObject("GroundCheck", &playerObj.transform());
        playerObj.AddComponent<RigidBody>()->isKinematic = true;
        playerObj.AddComponent<PHealth>();
        playerObj.AddComponent<Animator>();
        player = playerObj.AddComponent<PlayerController>();
        player->Boss = engine::Ref(&bossObj);
        player->GroundCheck = engine::Ref(&feet);
        player->SpawnLevelPoints = {engine::Ref(&w->CreateObject("Spawn"))};
        playerObj.SetActive(true);

        GameObject& canvas = w->CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        fire = &w->CreateObject("Fire", &canvas.transform());
        fire->AddComponent<RectTransform>()->sizeDelta = {300, 300};
        image = fire->AddComponent<Image>();
        image->color = Color{0.2f, 0.4f, 0.6f, 0.8f};
        auto* trigger = fire->AddComponent<PointerTrigger>();
        fire->AddComponent<ShootButton>();
        trigger->onPointerDown = {Binding{engine::Ref(fire), "ShootButton", "PointerDown", {}}};
        trigger->onPointerUp = {Binding{engine::Ref(fire), "ShootButton", "PointerUp", {}}};
        w->Frame();
        player->OnWallhit = true;
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) w->Frame();
    }

    std::unique_ptr<World> w;
    CHealth* bar = nullptr;
    PlayerController* player = nullptr;
    GameObject* fire = nullptr;
    Image* image = nullptr;
};

// The button sits in the middle of the portrait screen.
constexpr Vec2 kButton{540, 960};

TEST_F(FireButtonRig, HoldingTheFireButtonShootsOncePerFrameAndReleasingStops) {
    Input& input = Input::Of(*w);
    input.PushTouchDown(0, kButton);
    w->Frame();
    EXPECT_TRUE(player->isFiring);
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    EXPECT_FLOAT_EQ(image->color.r, 0.2f);
    const int held = 10;
    // The frame above was the first with the button held, so nine more make ten shots.
    w->RunFrames(held - 1);
    // Queued before the frame is run, so that frame sees the release and fires no shot.
    input.PushTouchUp(0, kButton);
    w->Frame();
    EXPECT_FALSE(player->isFiring);
    // Longer than the tenth of a second that a shot needs, so the last one has landed before the
    // health is read.
    Run(0.5f);
    // Each shot lands a tenth of a second after its frame and costs the boss 5.
    EXPECT_FLOAT_EQ(bar->currentHealth, 100 - 5.0f * held);
    // Releasing sets the alpha to 1 and does not bring back the 0.8 it had before the press.
    EXPECT_EQ(image->color, (Color{0.2f, 0.4f, 0.6f, 1.0f}));
}

// The fight takes input two seconds after the runner stops: until then the button shows dimmed, so a
// finger held on it early is not left wondering; then it takes its own colour, alpha untouched.
TEST_F(FireButtonRig, TheButtonIsDimmedUntilTheFightTakesInput) {
    player->OnWallhit = false;
    w->Frame();
    EXPECT_EQ(image->color, (Color{0.2f * ShootButton::kWaitingShade, 0.4f * ShootButton::kWaitingShade,
                                   0.6f * ShootButton::kWaitingShade, 0.8f}));
    player->OnWallhit = true;
    w->Frame();
    EXPECT_EQ(image->color, (Color{0.2f, 0.4f, 0.6f, 0.8f}));
}

TEST_F(FireButtonRig, PressAndReleaseLeaveTheButtonOpaqueWhateverItWasBefore) {
    // Covers an invisible, a faint and an opaque button. The press overwrites the alpha, so its
    // earlier value is lost and the release cannot depend on it.
    for (float before : {0.0f, 0.3f, 1.0f}) {
        image->color.a = before;
        Input::Of(*w).PushTouchDown(0, kButton);
        w->Frame();
        Input::Of(*w).PushTouchUp(0, kButton);
        w->Frame();
        EXPECT_FLOAT_EQ(image->color.a, 1.0f) << before;
        EXPECT_FALSE(player->isFiring);
    }
}

TEST(CamFollowTest, CoversItsFractionOfTheWayEachFrame) {
    struct Case {
        float smooth;
        Vec3 afterOne, afterTwo;
    };
    // Target: (0, 5, 0) less the offset (0, -5, 10) = (0, 10, -10), from the origin.
    for (Case c : {Case{0, {0, 0, 0}, {0, 0, 0}}, Case{1, {0, 10, -10}, {0, 10, -10}},
                   Case{3, {0, 10, -10}, {0, 10, -10}}, Case{0.1f, {0, 1, -1}, {0, 1.9f, -1.9f}},
                   Case{-2, {0, 0, 0}, {0, 0, 0}}}) {
        SCOPED_TRACE(c.smooth);
        World w;
        GameObject& target = w.CreateObject("Target");
        target.transform().SetPosition({0, 5, 0});
        GameObject& cam = w.CreateObject("Cam");
        cam.transform().SetEulerAngles({10, 20, 0});
        auto* follow = cam.AddComponent<CamFollow>();
        follow->player = engine::Ref(&target);
        follow->offset = {0, -5, 10};
        follow->smoothSpeed = c.smooth;
        Quat turned = cam.transform().rotation();
        w.Frame();
        EXPECT_LT(glm::length(cam.transform().position() - c.afterOne), 1e-4f);
        w.Frame();
        EXPECT_LT(glm::length(cam.transform().position() - c.afterTwo), 1e-4f);
        EXPECT_EQ(cam.transform().rotation(), turned);
    }
}

TEST(CamFollowTest, SitsAboveAndBehindItsTargetOnceCaughtUp) {
    World w;
    GameObject& target = w.CreateObject("Target");
    GameObject& cam = w.CreateObject("Cam");
    auto* follow = cam.AddComponent<CamFollow>();
    follow->player = engine::Ref(&target);
    follow->offset = {0, -5, 10};
    follow->smoothSpeed = 1;
    target.transform().SetPosition({3, 1, 40});
    w.Frame();
    EXPECT_EQ(cam.transform().position(), Vec3(3, 6, 30));
}

TEST(TsetTest, HoldsTheLaunchVelocityForFiveSecondsThenLetsGo) {
    World w;
    GameObject& o = w.CreateObject("Crate");
    o.AddComponent<BoxCollider>();
    auto* body = o.AddComponent<RigidBody>();
    body->useGravity = false;
    body->drag = 1;
    auto* tester = o.AddComponent<tset>();
    tester->rigidbody = engine::Ref(body);
    tester->tester = true;
    for (float t = 0; t < 4.9f; t += kFrame) {
        w.Frame();
        ASSERT_LT(glm::length(body->velocity() - Vec3(0, 1, 10)), 0.3f) << t;
    }
    for (float t = 0; t < 0.2f; t += kFrame) w.Frame();
    EXPECT_FALSE(tester->tester);
    // Free of the hold, its drag slows it.
    for (float t = 0; t < 1.0f; t += kFrame) w.Frame();
    EXPECT_LT(glm::length(body->velocity()), 5.0f);
    EXPECT_FALSE(tester->tester);
}

// The shipped tester scene: the boss flies along the field for five seconds, lands on it and the follow
// camera keeps it in view.
TEST(TsetTest, TheLaunchSceneFliesTheBossAlongTheFieldAndItLands) {
    World w;
    // The scene is loaded in the frame that follows, so the objects can be looked up after that
    // frame.
    w.LoadScene("launch");
    w.Frame();
    GameObject* launched = w.Find("Launched");
    GameObject* cam = w.Find("Main Camera");
    ASSERT_NE(launched, nullptr);
    ASSERT_NE(cam, nullptr);
    for (float t = 0; t < 5.0f; t += kFrame) w.Frame();
    Vec3 at = launched->transform().position();
    // 10 units a second for 5 seconds make 50. The margin of 3 leaves room for the physics steps.
    EXPECT_NEAR(at.z, 50.0f, 3.0f);
    // Still in the air when the hold ends, so the fall comes afterwards.
    EXPECT_GT(at.y, 2.0f);
    for (float t = 0; t < 3.0f; t += kFrame) w.Frame();
    at = launched->transform().position();
    EXPECT_NEAR(at.y, 0.0f, 0.2f);
    EXPECT_LT(glm::length(launched->GetComponent<RigidBody>()->velocity()), 0.5f);
    // Ahead of the camera and no further than its offset once the boss is at rest.
    Vec3 gap = at - cam->transform().position();
    // The camera is behind the boss along z, and the limit below shows that it has caught up.
    EXPECT_GT(gap.z, 10.0f);
    EXPECT_LT(glm::length(gap), 20.0f);
}

}  // namespace
