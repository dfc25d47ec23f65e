// The player runner's set-up and per-frame work on a small rig: a follower above the player, clamps, a
// ground tile under the feet.
#include <gtest/gtest.h>

#include "economy/SaveKeys.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/Resources.h"
#include "platform/services/Device.h"
#include "player/PHealth.h"
#include "player/PlayerController.h"
#include "player/PlayerNames.h"

using namespace engine;

namespace {

// Builds a small world around one player and checks the controller by setting its public fields,
// running frames and reading back transforms, flags, cameras and the animator. A test calls Build
// first, since every pointer here is null until then. Build parents the player to a path follower
// that stands still, and switches the player on last so that its set-up sees all fields filled in.
// The world owns the objects, and the raw pointers are only handles into it. Tests that need other
// options, saved values or content before the set-up create their own World instead.
class PlayerRig : public ::testing::Test {
protected:
    // Builds the rig with the player inactive, so `configure` runs before the set-up at creation.
    void Build(const std::function<void(PlayerController&)>& configure = {}, bool withGround = true) {
        GameObject& left = world.CreateObject("LeftClamp");
        left.transform().SetPosition({-3, 0, 0});
        GameObject& right = world.CreateObject("RightClamp");
        right.transform().SetPosition({3, 0, 0});
        GameObject& spawn = world.CreateObject("Spawn");
        spawn.transform().SetPosition({0, 1, 0});
        if (withGround) {
            ground = &world.CreateObject("Ground");
            ground->tag = std::string(PlayerTags::kGround);
            // The box is 1 high and centred at y = -0.5, so its top face lies at y = 0. The player
            // stands at y = 1 and the GroundCheck marker 0.1 above it, which leaves 1.1 units
            // between marker and ground.
            ground->transform().SetPosition({0, -0.5f, 0});
            ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
        }
        GameObject& pathObj = world.CreateObject("PlayerPath");
        follower = pathObj.AddComponent<PathFollower>();
        // A still follower keeps the parent at the origin, so any change in the player's position
        // comes from the player's own code.
        follower->speed = 0;
        GameObject& playerObj = world.CreateObject("Player", &pathObj.transform());
        playerObj.layer = 8;
        playerObj.SetActive(false);
        GameObject& feet = world.CreateObject("GroundCheck", &playerObj.transform());
        feet.transform().SetLocalPosition({0, 0.1f, 0});
        closeup = world.CreateObject("Closeup").AddComponent<VirtualCamera>();
        body = playerObj.AddComponent<RigidBody>();
        // A kinematic body does not fall, so the height stays at 1 across frames. The jump test
        // turns this off to watch velocities.
        body->isKinematic = true;
        playerObj.AddComponent<PHealth>();
        anim = playerObj.AddComponent<Animator>();
        outline = playerObj.AddComponent<Outline>();
        player = playerObj.AddComponent<PlayerController>();
        player->LeftClamp = Ref<GameObject>(&left);
        player->RightClamp = Ref<GameObject>(&right);
        player->SpawnLevelPoints = {Ref<GameObject>(&spawn)};
        player->GroundCheck = Ref<GameObject>(&feet);
        player->vcam_PlayerCloseup = Ref<VirtualCamera>(closeup);
        player->hb = Ref<Outline>(outline);
        player->speed = 0.01f;
        // Called after the default wiring, so a test can override any field set above, and before
        // activation, so the set-up already reads the override.
        if (configure) configure(*player);
        playerObj.SetActive(true);
    }

    // Takes three frames: finger down, moved, lifted. The whole dx arrives in the second frame,
    // and the lift repeats the same position so that it adds no further movement. At speed 0.01, a
    // dx of 100 is one unit sideways.
    void Drag(float dx) {
        Input& input = Input::Of(world);
        input.PushTouchDown(0, {100, 100});
        world.Frame();
        input.PushTouchMove(0, {100 + dx, 100});
        world.Frame();
        input.PushTouchUp(0, {100 + dx, 100});
        world.Frame();
    }

    World world;
    // Stays null when Build is called with withGround = false, so only tests that keep the tile
    // may use it.
    GameObject* ground = nullptr;
    PathFollower* follower = nullptr;
    VirtualCamera* closeup = nullptr;
    RigidBody* body = nullptr;
    Animator* anim = nullptr;
    Outline* outline = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(PlayerRig, SetUpFindsItsPartsAndRegistersTheFirstPlayerOnly) {
    Build();
    EXPECT_EQ(PlayerController::instance(world).get(), player);
    EXPECT_EQ(player->pathFollower.get(), follower);
    EXPECT_EQ(player->playerRigidbody.get(), body);
    EXPECT_EQ(player->Bruiseranim.get(), anim);
    EXPECT_TRUE(math::ApproxEqual(player->transform().position(), {0, 1, 0}));
    EXPECT_FALSE(player->gamestarted);

    // This object is active when the component is added and the registered player must still be
    // the first one. Once the first is destroyed the instance is empty: the second player does not
    // move up into its place.
    GameObject& second = world.CreateObject("Second");
    second.AddComponent<PlayerController>();
    EXPECT_EQ(PlayerController::instance(world).get(), player);
    world.Destroy(&player->gameObject());
    // The check for an empty instance comes after a frame, which gives the destruction time to be
    // carried out.
    world.Frame();
    EXPECT_FALSE(PlayerController::instance(world));
}

TEST(PlayerCloseupTest, TheCloseUpCameraIsOffOnlyAfterTheFirstLevelOutsideTheBonus) {
    struct Case {
        int bonusLevelCount;
        int level;
        bool closeupActive;
    };
    // Level 0 keeps the camera on with either count, and a count of 3 keeps it on at level 4 too.
    // Only level 4 with count 0 switches it off.
    const Case cases[] = {{0, 4, false}, {0, 0, true}, {3, 4, true}, {3, 0, true}};
    for (const Case& c : cases) {
        World world;
        // Both values have to be saved before the player is activated below, because no frame runs
        // before the check and the set-up alone decides the camera's state.
        world.prefs().SetInt(SaveKeys::kBonusLevelCount, c.bonusLevelCount);
        world.prefs().SetInt(SaveKeys::kLevel, c.level);
        VirtualCamera* cam = world.CreateObject("Closeup").AddComponent<VirtualCamera>();
        GameObject& p = world.CreateObject("Player");
        p.SetActive(false);
        auto* pc = p.AddComponent<PlayerController>();
        pc->vcam_PlayerCloseup = Ref<VirtualCamera>(cam);
        p.SetActive(true);
        EXPECT_EQ(cam->gameObject().activeSelf(), c.closeupActive)
            << "BonusLevelCount " << c.bonusLevelCount << ", Level " << c.level;
    }
}

TEST_F(PlayerRig, SteeringAddsTheMoveThenKeepsTheRunnerBetweenTheClamps) {
    // Clamps at x = -3 and 3, speed 0.01 units per pixel.
    struct Case {
        float startX;
        float dragPixels;
        float endX;
    };
    // Each end value is the start plus pixels times 0.01, then limited to -3..3. From 2.9, 50 px
    // gives 3.4, which is cut to 3; from 3, -10 px gives 2.9, so standing on a clamp does not
    // block the way back. 1400 px is 14 units, far past the clamp in a single step.
    const Case cases[] = {
        {0, 100, 1},      // an ordinary drag
        {2.9f, 50, 3},    // stops at the right clamp instead of passing it
        {3, 10, 3},       // standing at a clamp, pushing outward
        {3, -10, 2.9f},   // and back in
        {0, 1400, 3},     // a very fast swipe in one frame
        {0, -1400, -3},
    };
    Build();
    player->gamestarted = true;
    for (const Case& c : cases) {
        // Every case starts from its own x, so no result carries over into the next. The height of
        // 1 keeps the ground under the feet.
        player->transform().SetPosition({c.startX, 1, 0});
        Drag(c.dragPixels);
        EXPECT_NEAR(player->transform().position().x, c.endX, 1e-5)
            << "from x " << c.startX << ", a drag of " << c.dragPixels << " px";
    }
}

TEST_F(PlayerRig, NoSteeringBeforeTheRunOrWhileAirborne) {
    Build({}, /*withGround=*/false);
    // If steering were active, 50 px would move the player by 0.5, far outside the tolerance
    // below.
    Drag(50);
    EXPECT_NEAR(player->transform().position().x, 0, 1e-6);
    player->gamestarted = true;
    Drag(50);
    // Over a hole the ground ray misses: jump2 locks the steering.
    EXPECT_TRUE(player->jump2);
    EXPECT_NEAR(player->transform().position().x, 0, 1e-6);
}

TEST_F(PlayerRig, TheGroundRayClearsTheSteeringLockOnGroundOnly) {
    Build();
    // Set by hand, so the next frame has something to clear when the ray finds the tagged tile.
    player->jump2 = true;
    world.Frame();
    EXPECT_FALSE(player->jump2);

    // The collider is still there and only its tag differs. The flag then keeps whatever value it
    // had: the first frame does not clear it and the second does not set it. Code relying on jump2
    // can therefore see an old value while the player is over an untagged collider.
    ground->tag = "Untagged";
    player->jump2 = true;
    world.Frame();
    EXPECT_TRUE(player->jump2);
    player->jump2 = false;
    world.Frame();
    EXPECT_FALSE(player->jump2);

    // Airborne: the lock comes on and the body stands upright again.
    player->transform().SetEulerAngles({0, 30, 0});
    // Without the tile the ray hits nothing. One frame is enough both to set the lock and to take
    // the 30 degree yaw back to identity.
    ground->SetActive(false);
    world.Frame();
    EXPECT_TRUE(player->jump2);
    EXPECT_TRUE(math::ApproxEqual(player->transform().rotation(), math::Identity()));
}

TEST_F(PlayerRig, JumpThrowsTheBodyUpAndOtherwiseGravityIsDoubled) {
    Build();
    body->isKinematic = false;
    // With the engine's own gravity off, the speed gained in a frame is only what the controller
    // adds: one gravity times the frame time. Together with the engine's share, that makes the
    // doubled fall.
    body->useGravity = false;
    body->SetVelocity({0, 0, 0});
    world.Frame();
    float g = PhysicsSystem::Of(world).gravity().y;
    EXPECT_NEAR(body->velocity().y, g * world.time().deltaTime, 1e-4);
    player->jump = true;
    world.Frame();
    // The body was already moving down from the frame before, yet the result is 30 straight up, so
    // the jump replaces the velocity instead of adding to it.
    EXPECT_TRUE(math::ApproxEqual(body->velocity(), {0, 30, 0}));
}

TEST_F(PlayerRig, TheOutlineShowsFromFullGrowthOn) {
    Build();
    struct Case {
        float scale;
        bool on;
    };
    // The limit is inclusive, as 2.0 already shows the outline. Going down to 1.9 and up again
    // shows that it is re-evaluated as the scale changes, not latched.
    for (Case c : {Case{2.0f, true}, Case{1.9f, false}, Case{2.1f, true}}) {
        player->transform().SetLocalScale(Vec3(c.scale));
        world.Frame();
        EXPECT_EQ(outline->enabled(), c.on) << "scale " << c.scale;
    }
}

TEST(PlayerSupermanTest, SupermanEndsInTheFirstFrameItsTimeIsReached) {
    struct Case {
        float frameTime;
        int frames;
    };
    // 3 / 0.5 = 6 frames and 3 / 0.25 = 12. Both steps are exact in binary floating point, so the
    // total hits 3 without rounding error, and a strict comparison in the controller would show up
    // as one frame more.
    for (Case c : {Case{0.5f, 6}, Case{0.25f, 12}}) {
        WorldOptions options;
        options.fixedFrameTime = c.frameTime;
        World world(std::move(options));
        GameObject& p = world.CreateObject("Player");
        auto* anim = p.AddComponent<Animator>();
        auto* pc = p.AddComponent<PlayerController>();
        pc->SupermanTime = 3;
        pc->SuperManEffect = true;
        anim->SetBool(PlayerAnim::kSuperman, true);
        int frames = 0;
        // The cap of 100 turns an effect that never ends into a failed count instead of a hanging
        // test.
        while (pc->SuperManEffect && frames < 100) {
            world.Frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << "frame time " << c.frameTime;
        EXPECT_FALSE(anim->GetBool(PlayerAnim::kSuperman));
    }
}

TEST_F(PlayerRig, AfterCamNormTheBodyAlwaysTurnsBack) {
    Build();
    player->turnLeft = true;
    world.Frame();
    float leftYaw = player->transform().eulerAngles().y;
    // Euler angles are read back in 0..360, so a small turn to the left shows up just below 360,
    // and the target of -15 as 345. A turn to the right would give a small positive angle and
    // fail.
    EXPECT_GT(leftYaw, 300.0f);  // turning toward -15 degrees
    // turnRight is requested in the same frame and turnLeft is still set from before. turnNorm
    // wins over both: it clears them and stays set itself.
    player->turnNorm = true;
    player->turnRight = true;
    world.Frame();
    EXPECT_FALSE(player->turnLeft);
    EXPECT_FALSE(player->turnRight);
    EXPECT_TRUE(player->turnNorm);
}

TEST_F(PlayerRig, VibrationNeedsTheSettingOnAndThePermission) {
    Build();
    // The menu's "Vibrator" and the settings' "Vib" both have to say on (0).
    struct Case {
        int vibrator, setting;
        bool vib;
        int buzzes;
    };
    // The columns are vibrator, setting, vib and expected buzzes. The first row has everything on;
    // each of the next three switches off just one condition, which shows that any single one is
    // enough to block the buzz.
    const Case cases[] = {{0, 0, true, 1}, {1, 0, true, 0}, {0, 1, true, 0}, {0, 0, false, 0}, {1, 1, false, 0}};
    for (const Case& c : cases) {
        world.prefs().SetInt(SaveKeys::kVibrator, c.vibrator);
        world.prefs().SetInt(SaveKeys::kVib, c.setting);
        PlayerController::Vib(world) = c.vib;
        // The device's counter keeps growing over the cases, so each one compares against the
        // count just before its own call.
        int before = Device::Of(world).vibrationCount();
        player->Vibration();
        EXPECT_EQ(Device::Of(world).vibrationCount() - before, c.buzzes)
            << c.vibrator << " " << c.setting << " " << c.vib;
    }
}

TEST_F(PlayerRig, TheStartHooksDriveTheAnimator) {
    Build();
    player->startRun();
    EXPECT_TRUE(anim->GetBool(PlayerAnim::kStart));
    player->endturn();
    EXPECT_FALSE(anim->GetBool(PlayerAnim::kStart));
    // Switched on first, so that finding it off afterwards proves run() cleared it.
    anim->applyRootMotion = true;
    player->run();
    EXPECT_FALSE(anim->applyRootMotion);
    EXPECT_TRUE(anim->GetTrigger(PlayerAnim::kStartRun));
}

TEST_F(PlayerRig, EmptyHealthStartsTheDeathOnce) {
    Build();
    // Without this frame, the bar's start-up would refill the health after the test had emptied
    // it, and no death would follow.
    world.Frame();  // the bar fills at its start-up
    player->gamestarted = true;
    player->Health->currentHealth = 0;
    world.Frame();
    EXPECT_TRUE(player->playerdead);
    EXPECT_FALSE(player->gamestarted);
    EXPECT_TRUE(anim->GetBool(PlayerAnim::kDeath));
    EXPECT_EQ(player->runningSequences(), 1);
    // Health stays at zero through these frames. A count still at 1 means the death sequence is
    // neither started again each frame nor finished yet.
    world.RunFrames(10);
    EXPECT_EQ(player->runningSequences(), 1);
}

TEST_F(PlayerRig, CameraPresetsLoadTheirValuesIntoTheSpecialView) {
    Build();
    auto* special = world.CreateObject("vcam2").AddComponent<VirtualCamera>();
    auto* main = world.CreateObject("vcam1").AddComponent<VirtualCamera>();
    player->vcam2 = Ref<VirtualCamera>(special);
    player->vcam1 = Ref<VirtualCamera>(main);
    // A marker value that BossView does not list. It has to survive that preset, so presets are
    // laid over the camera's current values and the order in which they are applied matters.
    special->aim.screenY = 0.7f;

    player->ApplyCameraPreset(PlayerController::CameraPreset::BossView);
    EXPECT_EQ(special->fieldOfView, 57);
    EXPECT_FLOAT_EQ(special->aim.screenX, 0.33f);
    EXPECT_FLOAT_EQ(special->aim.biasX, 0.24f);
    EXPECT_FLOAT_EQ(special->aim.screenY, 0.7f) << "values a preset does not list stay";
    EXPECT_EQ(special->followStage.followOffset, Vec3(13, 7, 0));

    // This preset does list screenY, so the 0.7 left in place by BossView now gives way to 0.5.
    player->ApplyCameraPreset(PlayerController::CameraPreset::GunView);
    EXPECT_FLOAT_EQ(special->aim.screenX, 0.03f);
    EXPECT_FLOAT_EQ(special->aim.screenY, 0.5f);
    EXPECT_FLOAT_EQ(special->aim.biasY, 0);
    EXPECT_EQ(special->followStage.followOffset, Vec3(2.33544f, 1.38586f, -6.7473f));

    player->ApplyCameraPreset(PlayerController::CameraPreset::BonusView);
    EXPECT_EQ(special->fieldOfView, 85);
    EXPECT_FLOAT_EQ(special->aim.trackedObjectOffset.z, 10);
    EXPECT_EQ(special->followStage.followOffset, Vec3(14.46f, 3.4f, 10.6f));

    // Besides the lens, this one changes targets on both cameras: vcam2 follows the path object
    // and vcam1 looks at it.
    player->ApplyCameraPreset(PlayerController::CameraPreset::PathView);
    EXPECT_EQ(special->fieldOfView, 95);
    EXPECT_EQ(special->follow.get(), &follower->gameObject());
    EXPECT_EQ(main->lookAt.get(), &follower->gameObject());
}

}  // namespace

namespace {

// The effect spawners called by animation events: each copy of a still effect is started.
TEST(PlayerEffectsTest, DeathAndHammerEffectsSpawnPlayingCopies) {
    // Declared before the world, so it is destroyed after it and the content stays in place for as
    // long as the world exists.
    scenetest::ContentFolder content;
    // With playOnAwake off, a copy stays still unless the spawner starts it, so isPlaying below
    // tests the spawner itself.
    content.Template("Fx/Still", R"({"name": "Still", "components": [
        {"type": "ParticleSystem", "playOnAwake": false, "burstCount": 5}]})");
    World world(content.Options());
    GameObject& p = world.CreateObject("Player");
    p.SetActive(false);
    auto* pc = p.AddComponent<PlayerController>();
    Animator* button = world.CreateObject("HammerButton").AddComponent<Animator>();
    pc->ParticleTransform = Ref<GameObject>(&world.CreateObject("Anchor", &p.transform()));
    pc->ParticleTransform->transform().SetPosition({1, 2, 3});
    Prefab still{"Fx/Still", world.resources().Load("Fx/Still")};
    // Stops the test here if the template did not load, before the empty prefab is handed to the
    // spawners.
    ASSERT_TRUE(still);
    pc->deathEffect = still;
    pc->HammerEfx = still;
    pc->HammerButtonON = Ref<Animator>(button);
    for (int i = 0; i < 3; ++i) {
        GameObject& spot = world.CreateObject("Spot" + std::to_string(i));
        spot.transform().SetPosition({static_cast<float>(i), 0, 10});
        (i == 0   ? pc->Hammer_BonusLevel_Transform
         : i == 1 ? pc->Hammer_BonusLevel_Transform1
                  : pc->Hammer_BonusLevel_Transform2) = Ref<GameObject>(&spot);
    }
    p.SetActive(true);

    pc->deathParticleFX();
    auto copies = p.GetComponentsInChildren<ParticleSystem>();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(copies[0]->isPlaying());
    // The anchor is at (1, 2, 3), so the copy sits 2.2 below it and 0.4 back along z.
    EXPECT_TRUE(math::ApproxEqual(copies[0]->transform().position(), {1, -0.2f, 2.6f}));

    // Adds one copy for each of the three spots, so 1 + 3 = 4 in total. The spots are not children
    // of the player, but the copies are found under it. No frame runs in between, so the first
    // copy is still playing.
    pc->HammerPEffect();
    copies = p.GetComponentsInChildren<ParticleSystem>();
    ASSERT_EQ(copies.size(), 4u);
    for (ParticleSystem* c : copies) EXPECT_TRUE(c->isPlaying());
    EXPECT_TRUE(button->GetTrigger(PlayerAnim::kButtonON));
}

}  // namespace
