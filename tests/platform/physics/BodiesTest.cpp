// Rigid bodies: gravity, forces and the explosion push, drag, frozen axes, colliders reshaped at run time,
// the character controller, scene data, and the same run giving the same result.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "PhysicsFixture.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Resources.h"

namespace phystest {
namespace {

// Runs bodies and characters for a known number of steps and compares the outcome with figures
// worked out by hand. Most tests build their objects in the fixture's world and advance it by
// whole frames, or call FixedStep directly when the exact number of physics steps matters. The
// drag and determinism tests make worlds of their own, one for its step options and the other to
// start each run afresh. The last test reads bodies and colliders from JSON and checks the fields
// and how they connect.
TEST_F(PhysicsTest, GravityIsTheSceneDefaultAndFallsOnlyBodiesThatUseIt) {
    EXPECT_EQ(physics().gravity(), Vec3(0, -9.81f, 0));
    GameObject& falls = Make("Falls", Vec3(0, 10, 0));
    Sphere(falls, 0.5f);
    Body(falls);
    GameObject& floats = Make("Floats", Vec3(5, 10, 0));
    Sphere(floats, 0.5f);
    Body(floats, false);
    world.RunFrames(60);
    EXPECT_NEAR(falls.transform().position().y, 10 - 0.5f * 9.81f, 0.25f);
    EXPECT_EQ(floats.transform().position().y, 10);
    physics().SetGravity(Vec3(0, 5, 0));
    EXPECT_EQ(physics().gravity(), Vec3(0, 5, 0));
    world.RunFrames(30);
    // One second of fall, then half a second of the new gravity.
    EXPECT_NEAR(falls.GetComponent<RigidBody>()->velocity().y, -9.81f + 0.5f * 5, 0.05f);
}

// One way of pushing along x and the velocity it must give. The push is 4 in every case, so only
// the mode and the number of steps make the results differ.
struct ForceCase {
    const char* name;
    ForceMode mode;
    bool torque;
    int steps;       // physics steps before reading the velocity
    float expected;  // along x
};

class ForceTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, ChangesVelocityByItsMode) {
    const ForceCase& c = GetParam();
    GameObject& o = Make("Crate", Vec3(0));
    Sphere(o, 0.5f);
    RigidBody& rb = Body(o, false);
    // A mass other than 1 separates the modes that divide by mass from those that don't: after one
    // step of 0.02 s, Force gives 4 / 2 * 0.02 = 0.04 and Acceleration 4 * 0.02 = 0.08.
    rb.mass = 2;
    rb.angularDrag = 0;
    if (c.torque) {
        rb.AddTorque(Vec3(4, 0, 0), c.mode);
    } else {
        rb.AddForce(Vec3(4, 0, 0), c.mode);
    }
    // With no steps the velocity is read straight after the call, so Impulse and VelocityChange
    // must act at once. Force waits for a step and is used up by it: after three steps the speed
    // is still 0.04.
    for (int i = 0; i < c.steps; ++i) physics().FixedStep(Time::kFixedDeltaTime);
    Vec3 v = c.torque ? rb.angularVelocity() : rb.velocity();
    EXPECT_NEAR(v.x, c.expected, 1e-4f);
    // The push is along x and gravity is off, so y must stay exactly zero.
    EXPECT_EQ(v.y, 0);
}

// Mass 2; a solid sphere of radius 0.5 has inertia 0.4 * m * r^2 = 0.2.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceTest,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, false, 1, 4 / 2.0f * 0.02f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, false, 1, 4 * 0.02f},
                      ForceCase{"Impulse", ForceMode::Impulse, false, 0, 4 / 2.0f},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, false, 0, 4},
                      ForceCase{"ForceOnlyLastsOneStep", ForceMode::Force, false, 3, 0.04f},
                      ForceCase{"TorqueImpulse", ForceMode::VelocityChange, true, 0, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// Drag takes the fraction drag * step off the speed every step, whatever step the world runs at.
class DragTest : public ::testing::TestWithParam<float> {};

TEST_P(DragTest, TakesItsShareOfTheSpeedEveryStepOfTheWorldsStep) {
    const float step = GetParam();
    WorldOptions options;
    options.fixedStep = step;
    // A frame as long as the physics step makes every Frame() run one step, so frames can be
    // counted as steps below.
    options.fixedFrameTime = step;
    World world(std::move(options));
    GameObject& o = world.CreateObject("Puck");
    o.AddComponent<SphereCollider>()->radius = 0.5f;
    auto* rb = o.AddComponent<RigidBody>();
    rb->useGravity = false;
    rb->drag = 10;
    rb->angularDrag = 5;
    rb->SetVelocity(Vec3(10, 0, 0));
    rb->SetAngularVelocity(Vec3(0, 4, 0));
    world.Frame();
    // With a step of 0.02 the speed falls from 10 to 10 * (1 - 0.2) = 8, and the turning speed
    // from 4 to 4 * (1 - 0.1) = 3.6.
    EXPECT_NEAR(rb->velocity().x, 10 * (1 - 10 * step), 1e-3f);
    EXPECT_NEAR(rb->angularVelocity().y, 4 * (1 - 5 * step), 1e-3f);
    // A quarter of a second in whole steps: 15 at 1/60, and 13 at 0.02, where 12.5 is rounded up.
    // The expected value uses the rounded count, so the rounding does no harm.
    const int steps = static_cast<int>(std::lround(0.25f / step));
    // One step has already run above, hence one fewer here.
    world.RunFrames(steps - 1);
    EXPECT_NEAR(rb->velocity().x, 10 * std::pow(1 - 10 * step, static_cast<float>(steps)), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Steps, DragTest, ::testing::Values(0.02f, 0.01f, 1.0f / 60, 1.0f / 120));

TEST_F(PhysicsTest, AnExplosionPushesPiecesOutwardAndUpwardFadingWithDistance) {
    struct Piece {
        Vec3 at;
        RigidBody* rb;
    };
    std::vector<Piece> pieces;
    // The blast is at the origin with radius 5. The first four pieces stand 2, 2, 2 and 4 away,
    // inside it, and the last stands 7 away, outside.
    for (Vec3 at : {Vec3(2, 0, 0), Vec3(-2, 0, 0), Vec3(0, 0, 2), Vec3(0, 0, -4), Vec3(0, 0, 7)}) {
        GameObject& o = Make("Brick", at);
        Box(o, Vec3(0.5f));
        pieces.push_back({at, &Body(o, false)});
    }
    physics().FixedStep(Time::kFixedDeltaTime);
    for (auto& p : pieces) p.rb->AddExplosionForce(1500, Vec3(0), 5, 1);
    // The push only shows in the velocity after a step has applied it.
    physics().FixedStep(Time::kFixedDeltaTime);
    for (size_t i = 0; i < 4; ++i) {
        Vec3 v = pieces[i].rb->velocity();
        Vec3 out = glm::normalize(pieces[i].at);
        // Leaves out the upward part and measures how much of the speed points straight away from
        // the blast.
        EXPECT_GT(glm::dot(Vec3(v.x, 0, v.z), out), 1) << "piece " << i << " not pushed outward";
        EXPECT_GT(v.y, 0.5f) << "piece " << i << " not lifted";
    }
    // The first piece is 2 away and the fourth 4; the nearer one must be more than twice as fast.
    EXPECT_GT(glm::length(pieces[0].rb->velocity()), 2 * glm::length(pieces[3].rb->velocity()))
        << "the push does not fade with distance";
    EXPECT_EQ(pieces[4].rb->velocity(), Vec3(0)) << "a piece outside the radius moved";
}

TEST_F(PhysicsTest, FrozenRotationAxesDoNotTurn) {
    GameObject& free = Make("Free", Vec3(0));
    Box(free, Vec3(1));
    RigidBody& a = Body(free, false);
    GameObject& frozen = Make("Frozen", Vec3(5, 0, 0));
    Box(frozen, Vec3(1));
    RigidBody& b = Body(frozen, false);
    b.constraints = RigidBodyConstraints::FreezeRotation();
    world.Frame();
    // Ten radians per second for ten frames, a sixth of a second, would turn about 95 degrees
    // without drag, so the bound of 10 degrees leaves plenty of room.
    a.AddTorque(Vec3(0, 10, 0), ForceMode::VelocityChange);
    b.AddTorque(Vec3(0, 10, 0), ForceMode::VelocityChange);
    world.RunFrames(10);
    EXPECT_GT(math::Angle(free.transform().rotation(), math::Identity()), 10);
    // Compared exactly: a frozen axis must not turn even by a rounding error.
    EXPECT_EQ(frozen.transform().rotation(), math::Identity());
}

TEST_F(PhysicsTest, AReshapedCapsuleStandsOnItsNewSizeFromTheNextStep) {
    // The box is 1 high and centred at -0.5, which puts its top at y = 0. A resting height is then
    // the distance from the object's origin down to its lowest point.
    GameObject& ground = Make("Ground", Vec3(0, -0.5f, 0));
    Box(ground, Vec3(20, 1, 20));
    GameObject& boss = Make("Boss", Vec3(0, 1, 0));
    auto* capsule = boss.AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 2;
    // Without frozen rotation the capsule could topple, and its height would say nothing about its
    // size.
    Body(boss).constraints = RigidBodyConstraints::FreezeRotation();
    world.RunFrames(30);
    EXPECT_NEAR(boss.transform().position().y, 1, 0.05f);
    // Taller, wider, and lifted on its centre: the lowest point moves from -1 to -2.5 below the origin.
    capsule->height = 4;
    capsule->radius = 1;
    capsule->center = Vec3(0, -0.5f, 0);
    // The capsule stands at y = 1, so its new shape reaches 1.5 into the ground. The frames give
    // the solver time to push it out and let it settle.
    world.RunFrames(90);
    EXPECT_NEAR(boss.transform().position().y, 2.5f, 0.05f);
}

TEST_F(PhysicsTest, AGrowingObjectGrowsItsCollider) {
    GameObject& ground = Make("Ground", Vec3(0, -0.5f, 0));
    Box(ground, Vec3(20, 1, 20));
    GameObject& player = Make("Player", Vec3(0, 0.5f, 0));
    Sphere(player, 0.5f);
    Body(player).constraints = RigidBodyConstraints::FreezeRotation();
    world.RunFrames(20);
    // Only the transform changes, not the collider's fields: radius 0.5 at scale 3 acts as 1.5, so
    // the centre must come to rest at 1.5.
    player.transform().SetLocalScale(Vec3(3));
    world.RunFrames(60);
    EXPECT_NEAR(player.transform().position().y, 1.5f, 0.05f);
}

// A small scene of falling, tumbling and colliding bodies, run for a while.
std::vector<float> RunPile() {
    // Each call has its own world, so nothing from one run can reach the next.
    World w;
    auto add = [&](const char* name, Vec3 at, Vec3 size, bool dynamic) {
        GameObject& o = w.CreateObject(name);
        o.transform().SetPosition(at);
        // Takes the tilt from the position, which gives the bricks different but repeatable angles
        // without random numbers. The ground only has a y part, so it turns about the vertical and
        // its top stays level.
        o.transform().SetEulerAngles(at * 7.0f);
        o.AddComponent<BoxCollider>()->size = size;
        if (dynamic) o.AddComponent<RigidBody>();
        return &o;
    };
    add("Ground", Vec3(0, -0.5f, 0), Vec3(30, 1, 30), false);
    std::vector<GameObject*> bodies;
    // The bricks start 1.1 apart in height and are only 0.5 thick. The small shifts in x and z,
    // repeating every three and every two bricks, make them land off centre and tumble.
    for (int i = 0; i < 12; ++i) {
        bodies.push_back(
            add("Brick", Vec3(0.3f * (i % 3), 1 + 1.1f * i, 0.2f * (i % 2)), Vec3(1, 0.5f, 0.8f), true));
    }
    w.RunFrames(30);
    // A push while the pile is still moving brings the explosion force into the comparison as
    // well.
    bodies[3]->GetComponent<RigidBody>()->AddExplosionForce(800, Vec3(0, 2, 0), 10, 1);
    w.RunFrames(200);
    std::vector<float> out;
    for (GameObject* b : bodies) {
        Vec3 p = b->transform().position();
        Quat q = b->transform().rotation();
        // Seven numbers per brick, position then rotation, so index 1 is the height of the first
        // brick.
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST(PhysicsDeterminism, TheSameRunTwiceGivesIdenticalPositions) {
    std::vector<float> first = RunPile();
    std::vector<float> second = RunPile();
    // Must hold before memcmp, which reads the first run's size from both buffers.
    ASSERT_EQ(first.size(), second.size());
    // Compares the bytes without any tolerance, so a difference in the last bit of one number
    // fails.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    EXPECT_GT(first[1], 0) << "a brick fell through the ground";
}

TEST_F(PhysicsTest, ACharacterControllerStopsAtWallsFindsGroundAndEntersTriggers) {
    GameObject& ground = Make("Ground", Vec3(0, -0.5f, 0));
    Box(ground, Vec3(20, 1, 20));
    // The wall is 1 deep and centred at z = 5, so its near face is at 4.5 and a character of
    // radius 0.5 stops with its centre at 4.
    GameObject& wall = Make("Wall", Vec3(0, 1, 5));
    Box(wall, Vec3(4, 2, 1));
    GameObject& zone = Make("Switch", Vec3(0, 1, 2));
    Box(zone, Vec3(4, 2, 1), true);
    Watch(zone);
    GameObject& player = Make("player", Vec3(0, 1.2f, 0));
    auto* cc = player.AddComponent<CharacterController>();
    cc->radius = 0.5f;
    cc->height = 2;

    // The character is 2 high and starts at 1.2, so it hangs 0.2 above the ground. Asked to go
    // down by 1, it has to stop on the surface with its centre at about 1.
    cc->Move(Vec3(0, -1, 0));
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(player.transform().position().y, 1, 0.05f);
    float moved = 0;
    for (int f = 0; f < 60; ++f) {
        // Asks for 6 units in all, but Move returns the distance really covered, which adds up to
        // the 4 units before the wall.
        moved += cc->Move(Vec3(0, 0, 0.1f));
        // A frame after every move lets the trigger zone, from z = 1.5 to 2.5, notice the
        // character going in and coming out.
        world.Frame();
    }
    // Grounded tells what the last Move met, and a purely level move does not touch the ground.
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_NEAR(player.transform().position().z, 4.5f - 0.5f, 0.05f) << "walked into the wall";
    EXPECT_NEAR(moved, 4, 0.05f);
    // One enter and one exit, however many frames the crossing took. At z = 4 the character's back
    // is at 3.5, clear of the zone.
    EXPECT_EQ(log, (std::vector<std::string>{"Switch enter player", "Switch exit player"}));
    // Disabled, it neither moves nor meets anything.
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move(Vec3(0, 0, -10)), 0);
}

TEST(PhysicsSceneData, BodyAndColliderFieldsReadFromATemplate) {
    World world;
    Json j = Json::parse(R"({
        "name": "Crate", "position": [0, 4, 0], "layer": 3,
        "components": [
            {"type": "RigidBody", "mass": 3, "isKinematic": true, "useGravity": false,
             "constraints": {"freezeRotationX": true, "freezeRotationZ": true}},
            {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [2, 1, 2]},
            {"type": "CapsuleCollider", "isTrigger": true, "radius": 0.3, "height": 1.5, "direction": "Z"},
            {"type": "SphereCollider", "enabled": false, "radius": 2}
        ]})");
    Template tmpl("Crate", "inline", j);
    GameObject* o = Instantiate(world, tmpl);
    // Stops the test here on failure, as the lines below go through the pointer.
    ASSERT_NE(o, nullptr);
    auto* rb = o->GetComponent<RigidBody>();
    EXPECT_EQ(rb->mass, 3);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_TRUE(rb->constraints.freezeRotationX && rb->constraints.freezeRotationZ);
    // An axis the data does not name stays free.
    EXPECT_FALSE(rb->constraints.freezeRotationY);
    auto* box = o->GetComponent<BoxCollider>();
    EXPECT_EQ(box->center, Vec3(0, 0.5f, 0));
    EXPECT_EQ(box->size, Vec3(2, 1, 2));
    auto* cap = o->GetComponent<CapsuleCollider>();
    EXPECT_TRUE(cap->isTrigger);
    EXPECT_EQ(cap->direction, CapsuleAxis::Z);
    EXPECT_EQ(cap->height, 1.5f);
    // A disabled collider is still created with its fields, but it takes no part in the
    // simulation.
    EXPECT_FALSE(o->GetComponent<SphereCollider>()->simulated());
    EXPECT_TRUE(box->simulated());
    // The collider finds the body that sits on the same object.
    EXPECT_EQ(box->attachedRigidbody(), rb);

    CaptureLogSink capture;
    Json bad =
        Json::parse(R"({"name": "Bad", "components": [{"type": "CapsuleCollider", "direction": "W"}]})");
    // A direction that is no axis makes the whole object fail to load, instead of falling back to
    // a default axis.
    EXPECT_EQ(Instantiate(world, Template("Bad", "inline", bad)), nullptr);
}

}  // namespace
}  // namespace phystest
