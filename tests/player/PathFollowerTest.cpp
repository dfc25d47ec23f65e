// The path follower: advances by speed and frame time, places only its own object's position, applies its
// end rule, and re-projects its distance when the path it listened to at first enable changes.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/path/SplinePath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Resources.h"
#include "player/PathFollower.h"

namespace {

using namespace engine;

// Builds a path and a follower whose wiring each test finishes itself. The follower takes its
// subscription to the path at its first enable, so most tests turn on when that happens.
class PathFollowerTest : public ::testing::Test {
protected:
    World world;
    SplinePath* path = nullptr;
    GameObject* rig = nullptr;

    // A straight 20-unit path along z, and a follower object (disabled until configured).
    PathFollower& Follower(EndOfPath rule = EndOfPath::Loop) {
        // The follower comes back inactive, with its path and end rule set. A test changes what it
        // needs and then activates `rig`; until then the follower neither moves nor subscribes.
        GameObject& p = world.CreateObject("Path1");
        path = p.AddComponent<SplinePath>();
        path->points = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
        rig = &world.CreateObject("PlayerFollower");
        rig->SetActive(false);
        auto* f = rig->AddComponent<PathFollower>();
        f->path = engine::Ref(path);
        f->endRule = rule;
        return *f;
    }
};

TEST_F(PathFollowerTest, MovesItsObjectBySpeedTimesFrameTimeWithoutTurningIt) {
    PathFollower& f = Follower();
    // The default speed sets the numbers below: 60 frames of 1/60 s at speed 5 make 5 units.
    EXPECT_EQ(f.speed, 5);
    rig->transform().SetEulerAngles(Vec3(0, 30, 0));
    rig->SetActive(true);
    world.RunFrames(60);
    EXPECT_NEAR(f.distanceTravelled, 5, 1e-3f);
    EXPECT_TRUE(math::ApproxEqual(rig->transform().position(), Vec3(0, 0, 5), 1e-3f));
    EXPECT_TRUE(math::ApproxEqual(rig->transform().eulerAngles(), Vec3(0, 30, 0), 1e-3f));
    // Stopped (speed 0) and frozen time both hold it where it is.
    f.speed = 0;
    world.RunFrames(10);
    EXPECT_NEAR(f.distanceTravelled, 5, 1e-3f);
    // A speed other than 0 leaves the time scale as the one thing that can hold the follower.
    f.speed = 8;
    world.time().timeScale = 0;
    world.RunFrames(10);
    EXPECT_NEAR(f.distanceTravelled, 5, 1e-3f);
}

TEST_F(PathFollowerTest, AppliesItsEndRule) {
    struct Case {
        EndOfPath rule;
        float z;  // after 5 s at speed 5 (25 units) on the 20-unit path
    };
    // 25 units on a 20-unit path: Loop starts over and stands at 25 - 20 = 5, Reverse comes back
    // to 40 - 25 = 15, and Stop stays at the end, 20.
    for (Case c : {Case{EndOfPath::Loop, 5}, Case{EndOfPath::Reverse, 15}, Case{EndOfPath::Stop, 20}}) {
        World fresh;
        GameObject& p = fresh.CreateObject("Path1");
        auto* sp = p.AddComponent<SplinePath>();
        sp->points = {{0, 0, 0}, {0, 0, 20}};
        auto* f = fresh.CreateObject("PlayerFollower").AddComponent<PathFollower>();
        f->path = engine::Ref(sp);
        f->endRule = c.rule;
        fresh.RunFrames(300);
        // The distance itself is neither wrapped nor capped; the end rule applies only when it is
        // turned into a position.
        EXPECT_NEAR(f->distanceTravelled, 25, 1e-2f);
        EXPECT_NEAR(f->transform().position().z, c.z, 1e-2f) << static_cast<int>(c.rule);
    }
}

TEST_F(PathFollowerTest, AChangedPathMovesTheDistanceToWhereTheFollowerStands) {
    PathFollower& f = Follower();
    rig->SetActive(true);
    world.RunFrames(120);  // 10 units along
    ASSERT_NEAR(rig->transform().position().z, 10, 1e-3f);
    // The path now starts 4 units further on: the follower is 6 units along it.
    path->SetPoints({{0, 0, 4}, {0, 0, 24}});
    // The distance is corrected inside SetPoints, before any frame runs: the follower stands at z
    // 10 and the path now starts at 4, so 10 - 4 = 6.
    EXPECT_NEAR(f.distanceTravelled, 6, 1e-3f);
    world.Frame();
    // One frame adds 5/60 to the old position. Had the distance stayed at 10, the follower would
    // have gone to about z 14.
    EXPECT_NEAR(rig->transform().position().z, 10 + 5.0f / 60, 1e-3f) << "the follower jumped";
}

TEST_F(PathFollowerTest, ListensOnlyToThePathItHadWhenFirstEnabled) {
    PathFollower& f = Follower();
    // The path is taken away before the first enable, so there is nothing to subscribe to at the
    // one moment when the follower does so.
    f.path = nullptr;
    rig->SetActive(true);
    world.Frame();
    EXPECT_EQ(rig->transform().position(), Vec3(0)) << "moved without a path";
    // A path given later is followed from the distance already travelled, but not listened to.
    f.path = engine::Ref(path);
    f.distanceTravelled = 3;
    world.Frame();
    EXPECT_NEAR(rig->transform().position().z, 3 + 5.0f / 60, 1e-3f);
    // Following needs only the reference, so the object moves although the path has no subscriber.
    EXPECT_EQ(path->subscriberCount(), 0);
    rig->SetActive(false);
    rig->SetActive(true);
    EXPECT_EQ(path->subscriberCount(), 0) << "subscribed again on a later enable";
}

// Counts the trigger volumes its object enters.
class EntryCount : public Component {
public:
    int entries = 0;
    void OnTriggerEnter(Collider&) override { ++entries; }
};

// The player has no motion of its own: it is a child of the follower and is carried along, yet its
// dynamic body must still rest on the ground and meet the trigger on the way.
TEST_F(PathFollowerTest, CarriesAPlayerBodyThroughTriggersAlongThePath) {
    PathFollower& f = Follower(EndOfPath::Stop);
    GameObject& ground = world.CreateObject("Ground");
    ground.transform().SetPosition(Vec3(0, -0.5f, 10));
    ground.AddComponent<BoxCollider>()->size = Vec3(6, 1, 30);
    GameObject& fruit = world.CreateObject("Fruit");
    fruit.transform().SetPosition(Vec3(0, 0.5f, 12));
    fruit.AddComponent<SphereCollider>()->isTrigger = true;
    GameObject& player = world.CreateObject("Player", &rig->transform());
    player.transform().SetLocalPosition(Vec3(0, 0.5f, 0));
    player.AddComponent<CapsuleCollider>()->height = 1;
    // Without frozen rotation the upright capsule could tip over while it is carried along.
    player.AddComponent<RigidBody>()->constraints = RigidBodyConstraints::FreezeRotation();
    auto* count = player.AddComponent<EntryCount>();
    f.speed = 8;
    rig->SetActive(true);
    // Three seconds at speed 8 would make 24 units, so the Stop rule holds the player at 20, well
    // past the fruit at 12.
    world.RunFrames(180);
    EXPECT_NEAR(player.transform().position().z, 20, 0.05f);
    EXPECT_NEAR(player.transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(count->entries, 1);
}

TEST_F(PathFollowerTest, FieldsReadFromSceneData) {
    GameObject& p = world.CreateObject("Path1");
    p.AddComponent<SplinePath>()->points = {{0, 0, 0}, {0, 0, 20}};
    // The two speeds differ, so a mix-up between them would show, and speed 0 keeps the follower
    // at the distance it was given.
    Json j = Json::parse(R"({"name": "PlayerFollower", "components": [
        {"type": "PathFollower", "path": {"scene": "Path1"}, "endRule": "Stop", "speed": 0, "ThisSpeed": 8,
         "distanceTravelled": 2}]})");
    GameObject* o = Instantiate(world, Template("PlayerFollower", "inline", j));
    ASSERT_NE(o, nullptr);
    auto* f = o->GetComponent<PathFollower>();
    EXPECT_EQ(f->path.get(), p.GetComponent<SplinePath>());
    EXPECT_EQ(f->endRule, EndOfPath::Stop);
    EXPECT_EQ(f->speed, 0);
    EXPECT_EQ(f->ThisSpeed, 8);
    // The path reference is already resolved when the new object is first enabled, so the
    // subscription is in place before a frame runs.
    EXPECT_EQ(p.GetComponent<SplinePath>()->subscriberCount(), 1);
    world.Frame();
    EXPECT_NEAR(o->transform().position().z, 2, 1e-4f) << "speed 0 holds it at its distance";
}

}  // namespace
