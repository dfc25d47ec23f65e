// Trigger and collision callbacks: once per overlap, to both sides and to a child collider's body owner,
// for bodies moved by velocity, by a moving parent and kinematically; dropped without exit when an object
// goes away; safe when a handler destroys things.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace phystest {
namespace {

using Lines = std::vector<std::string>;

// "T0", "T1", ... (built by appending: GCC 12 in Release warns falsely on "T" + std::to_string(i)).
std::string TriggerName(int i) {
    std::string name = "T";
    name += std::to_string(i);
    return name;
}

// Each box is 1 wide and the ball's radius is 0.25, so trigger i is touched while the centre is
// between 3i - 0.75 and 3i + 0.75. The next overlap starts at 3i + 2.25, which leaves 1.5 units in
// which the ball touches nothing, so each exit must come before the next enter.
TEST_F(PhysicsTest, ABodyCrossingARowOfTriggersEntersAndLeavesEachOnceInOrder) {
    const int kTriggers = 4;
    for (int i = 0; i < kTriggers; ++i) {
        GameObject& t = Make(TriggerName(i), Vec3(3.0f * i, 0, 0));
        Box(t, Vec3(1), true);
        Watch(t);
    }
    GameObject& ball = Make("Ball", Vec3(-2, 0, 0));
    Sphere(ball, 0.25f);
    RigidBody& rb = Body(ball, false);
    Watch(ball);
    rb.SetVelocity(Vec3(6, 0, 0));
    // The frame cap ends the loop if the ball stalls, and the assertion below then reports it. The
    // last overlap, around x = 9, ends at 9.75, so stopping at 12 leaves room for the final exit
    // to be delivered.
    for (int f = 0; f < 150 && ball.transform().position().x < 12; ++f) world.Frame();
    ASSERT_GT(ball.transform().position().x, 11);

    Lines expectBall;
    for (int i = 0; i < kTriggers; ++i) {
        const std::string t = TriggerName(i);
        expectBall.push_back(std::string("Ball enter ") + t);
        expectBall.push_back(std::string("Ball exit ") + t);
        EXPECT_EQ(LinesOf(t), (Lines{t + " enter Ball", t + " exit Ball"}));
    }
    EXPECT_EQ(LinesOf("Ball"), expectBall);
    // The log alone would not show a pair that was reported as left but is still stored, so the
    // count is checked too.
    EXPECT_EQ(physics().contactPairCount(), 0);
}

// Static colliders laid out in a row, arriving over several frames with some taken away again, are all
// found by a body passing along the row and by rays cast down onto it, from its start to its far end.
TEST_F(PhysicsTest, ALongRowOfStaticCollidersBuiltOverTimeIsMetAllAlongIt) {
    const int kTriggers = 120;
    std::vector<GameObject*> triggers;
    for (int i = 0; i < kTriggers; ++i) {
        GameObject& t = Make(TriggerName(i), Vec3(2.0f * i, 0, 0));
        Box(t, Vec3(1), true);
        triggers.push_back(&t);
        GameObject& tile = Make("Tile", Vec3(2.0f * i, -2, 0));
        Box(tile, Vec3(2, 1, 2));
        // Runs a frame after objects 39, 79 and 119, so the row reaches the physics world in three
        // batches of 40 triggers and 40 tiles.
        if (i % 40 == 39) world.Frame();
    }
    // Takes out triggers 0, 7, 14 and so on up to 119, which is 18 of the 120. Both ends of the
    // row are among them, and the tiles underneath all stay.
    for (int i = 0; i < kTriggers; i += 7) world.Destroy(triggers[static_cast<size_t>(i)]);
    world.Frame();
    for (int i = 0; i < kTriggers; ++i) {
        // Tile i covers x from 2i - 1 to 2i + 1, so an offset of 0.9 lands just inside its far
        // edge. The tile's top is at -2 + 0.5 = -1.5, which gives the expected distance of 1.5
        // from a start at y = 0.
        auto hit = physics().Raycast(Vec3(2.0f * i + 0.9f, 0, 0), Vec3(0, -1, 0), 5);
        ASSERT_TRUE(hit) << "no ground under trigger " << i;
        EXPECT_NEAR(hit->distance, 1.5f, 1e-3f) << "under trigger " << i;
    }
    GameObject& ball = Make("Ball", Vec3(-2, 0, 0));
    Sphere(ball, 0.25f);
    Body(ball, false).SetVelocity(Vec3(40, 0, 0));
    Watch(ball);
    // The ball covers 242 units at speed 40, about 6 seconds. Its lowest point is at -0.25, well
    // above the tiles at -1.5, so nothing solid slows it down. The last overlap, with trigger 118,
    // ends at 236.75, before the loop's limit of 240.
    for (int f = 0; f < 600 && ball.transform().position().x < 2.0f * kTriggers; ++f) world.Frame();
    ASSERT_GT(ball.transform().position().x, 2.0f * kTriggers);

    Lines expect;
    for (int i = 0; i < kTriggers; ++i) {
        // Skips the same indices that the destroy loop removed. Only the ball is watched, so the
        // whole log can be compared, which checks the order along the row and that no destroyed
        // trigger is still met.
        if (i % 7 == 0) continue;
        expect.push_back("Ball enter " + TriggerName(i));
        expect.push_back("Ball exit " + TriggerName(i));
    }
    EXPECT_EQ(log, expect);
}

TEST_F(PhysicsTest, ABodyCarriedByAMovingParentRestsOnTheGroundAndEntersTriggers) {
    // The runner's rig: the follower moves by transform, the player body below it stands on the ground.
    GameObject& ground = Make("Ground", Vec3(0, -0.5f, 10));
    Box(ground, Vec3(10, 1, 40));
    GameObject& zone = Make("Zone", Vec3(0, 1, 8));
    Box(zone, Vec3(4, 2, 1), true);
    Watch(zone);
    GameObject& follower = Make("Follower", Vec3(0, 0, 0));
    GameObject& player = Make("Player", Vec3(0, 0.5f, 0), &follower.transform());
    Sphere(player, 0.5f);
    RigidBody& rb = Body(player);
    // A sphere dragged over the ground would otherwise be free to roll, and its rotation is no
    // part of what this test measures.
    rb.constraints = RigidBodyConstraints::FreezeRotation();
    Watch(player);

    for (int f = 0; f < 150; ++f) {
        // The follower ends at z = 0.12 * 149 = 17.88. The zone covers z 7.5 to 8.5, so a sphere
        // of radius 0.5 touches it from 7 to 9 and is well past it at the end, while the ground
        // reaches on to z = 30.
        follower.transform().SetPosition(Vec3(0, 0, 0.12f * static_cast<float>(f)));
        world.Frame();
    }
    Vec3 p = player.transform().position();
    // The body is given no velocity of its own, so it can only be this far along if the parent's
    // movement carried it.
    EXPECT_NEAR(p.z, follower.transform().position().z, 0.05f);
    EXPECT_NEAR(p.y, 0.5f, 0.05f) << "the body sinks into or leaves the ground";
    // Landing once and staying on the ground while carried: one collision entry.
    EXPECT_EQ(LinesOf("Player"), (Lines{"Player hit Ground", "Player enter Zone", "Player exit Zone"}));
    EXPECT_EQ(LinesOf("Zone"), (Lines{"Zone enter Player", "Zone exit Player"}));
}

TEST_F(PhysicsTest, AKinematicBodyMovedByItsTransformTriggers) {
    GameObject& zone = Make("Zone", Vec3(0, 0, 5));
    Box(zone, Vec3(2), true);
    Watch(zone);
    GameObject& mover = Make("Mover", Vec3(0, 0, 0));
    Box(mover, Vec3(1));
    // Gravity is left on although the body is kinematic, so that the height check at the end
    // proves that the kinematic flag wins over it.
    Body(mover, true, true);
    for (int f = 0; f < 60; ++f) {
        // The zone covers z 4 to 6 and the mover reaches 0.5 to either side, so they overlap while
        // its centre is between 3.5 and 6.5. The last position is 0.2 * 59 = 11.8, which leaves
        // many frames for the exit.
        mover.transform().SetPosition(Vec3(0, 0, 0.2f * static_cast<float>(f)));
        world.Frame();
    }
    EXPECT_EQ(mover.transform().position().y, 0) << "gravity moved a kinematic body";
    EXPECT_EQ(LinesOf("Zone"), (Lines{"Zone enter Mover", "Zone exit Mover"}));
}

TEST_F(PhysicsTest, AKinematicBodyPushesADynamicOneAndIsNotPushedBack) {
    GameObject& ground = Make("Ground", Vec3(0, -0.5f, 0));
    Box(ground, Vec3(40, 1, 40));
    GameObject& crate = Make("Crate", Vec3(0, 0.5f, 2));
    Box(crate, Vec3(1));
    Body(crate).mass = 5;
    GameObject& pusher = Make("Pusher", Vec3(0, 0.5f, 0));
    Box(pusher, Vec3(1));
    Body(pusher, true, true);
    Watch(crate);
    // The pusher stands still meanwhile with its front face at z = 0.5, one unit short of the
    // crate's back face at 1.5, so settling cannot count as a push.
    world.RunFrames(20);  // the crate settles
    for (int f = 0; f < 60; ++f) {
        // The faces meet once the pusher's centre passes z = 1, about 20 frames in. At the last
        // position, 2.95, its front face is at 3.45, so a crate that is fully pushed ahead has its
        // centre near 3.95. The limit of 2.9 below leaves room for some overlap.
        pusher.transform().SetPosition(Vec3(0, 0.5f, 0.05f * static_cast<float>(f)));
        world.Frame();
    }
    EXPECT_FLOAT_EQ(pusher.transform().position().z, 0.05f * 59);
    EXPECT_GT(crate.transform().position().z, 2.9f) << "the crate was not pushed ahead";
    // Asks for at least one entry and not exactly one, because a crate that slides ahead and is
    // caught up again may begin the contact anew.
    EXPECT_GE(Count("Crate hit Pusher"), 1);
}

TEST_F(PhysicsTest, ContactsReachBothObjectsAndTheBodyOwnerOfAChildCollider) {
    GameObject& zone = Make("Zone", Vec3(0, 0, 3));
    Box(zone, Vec3(2), true);
    Watch(zone);
    GameObject& player = Make("Player", Vec3(0, 0, 0));
    // The body sits on the parent, which has no collider, and the collider sits on a child, which
    // has no body. The player can therefore hear of the zone only through the link from the
    // child's collider to this body.
    RigidBody& rb = Body(player, false);
    GameObject& feet = Make("Feet", Vec3(0, 0, 0), &player.transform());
    SphereCollider& feetCollider = Sphere(feet, 0.3f);
    Watch(player);
    Watch(feet);
    rb.SetVelocity(Vec3(0, 0, 5));
    world.RunFrames(90);
    EXPECT_EQ(feetCollider.attachedRigidbody(), &rb);
    EXPECT_EQ(LinesOf("Feet"), (Lines{"Feet enter Zone", "Feet exit Zone"}));
    EXPECT_EQ(LinesOf("Player"), (Lines{"Player enter Zone", "Player exit Zone"}));
    // Two objects on the moving side are told, but the zone hears of one collider only, and under
    // the name of the object that carries it, not of the body's owner.
    EXPECT_EQ(LinesOf("Zone"), (Lines{"Zone enter Feet", "Zone exit Feet"}));
}

TEST_F(PhysicsTest, ABodyLandingOnABoxEntersCollisionOnceWithTheContactFacingUp) {
    GameObject& floor = Make("Floor", Vec3(0, -0.5f, 0));
    Box(floor, Vec3(10, 1, 10));
    Watch(floor);
    GameObject& crate = Make("Crate", Vec3(0, 3, 0));
    Box(crate, Vec3(1));
    Body(crate);
    ContactLog& watch = Watch(crate);
    Collision seen;
    // ContactLog stores the collision before it calls the handler, so lastCollision is already the
    // landing one here. The copy is kept outside the component for the checks below.
    watch.onEnter = [&](ContactLog& self, Collider&) { seen = self.lastCollision; };
    world.RunFrames(120);  // falls, lands, rests
    // Both sides, the one registered first first.
    EXPECT_EQ(log, (Lines{"Floor hit Crate", "Crate hit Floor"}));
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    ASSERT_FALSE(seen.contacts.empty());
    // The collision is described from the crate's side: the other object is the floor, which has
    // no body, hence the null rigidbody, and the normal points from the floor up towards the
    // crate.
    EXPECT_EQ(seen.gameObject, &floor);
    EXPECT_EQ(seen.rigidbody, nullptr);
    EXPECT_NEAR(seen.contacts[0].normal.y, 1, 1e-3f);
    EXPECT_NEAR(seen.contacts[0].point.y, 0, 0.05f);
    EXPECT_GT(seen.relativeVelocity.y, 5) << "the floor meets the falling crate from below";
}

// Some pairs never meet: nothing that moves as a body, or nothing that could be pushed.
TEST_F(PhysicsTest, PairsWithoutABodyOrWithoutAPushableSideGetNoCallbacks) {
    // All three objects overlap one another at the start, which makes three pairs: zone and wall,
    // wall and ghost, zone and ghost. Only the last has both a trigger and a body, and it alone
    // may appear in the log.
    GameObject& zone = Make("Zone", Vec3(0, 0, 0));
    Box(zone, Vec3(2), true);
    Watch(zone);
    GameObject& wall = Make("Wall", Vec3(0.5f, 0, 0));
    Box(wall, Vec3(1));
    Watch(wall);
    GameObject& ghost = Make("Ghost", Vec3(0, 0.5f, 0));
    Box(ghost, Vec3(1));
    Body(ghost, false, true);
    Watch(ghost);
    world.RunFrames(10);
    // Static trigger and static wall: no body. Kinematic and static solids: nothing to push.
    EXPECT_EQ(log, (Lines{"Zone enter Ghost", "Ghost enter Zone"}));
}

struct GoneCase {
    const char* name;
    bool trigger;  // act on the trigger (else on the body)
    bool destroy;  // destroy (else deactivate)
};

class ObjectGoneTest : public PhysicsTest, public ::testing::WithParamInterface<GoneCase> {};

// The ball starts inside the zone and has no velocity, so the overlap never ends by movement. A
// line after the first two could only come from removing or hiding one of the objects.
TEST_P(ObjectGoneTest, DropsItsContactsWithoutAnExit) {
    const GoneCase& c = GetParam();
    GameObject& zone = Make("Zone", Vec3(0, 0, 0));
    Box(zone, Vec3(2), true);
    Watch(zone);
    GameObject& ball = Make("Ball", Vec3(0, 0, 0));
    Sphere(ball, 0.25f);
    Body(ball, false);
    Watch(ball);
    world.RunFrames(3);
    ASSERT_EQ(log, (Lines{"Zone enter Ball", "Ball enter Zone"}));
    GameObject& gone = c.trigger ? zone : ball;
    if (c.destroy) {
        world.Destroy(&gone);
    } else {
        gone.SetActive(false);
    }
    world.RunFrames(5);
    EXPECT_EQ(log.size(), 2u) << "an exit was reported";
    // A silent log is not enough: the stored pair must go as well, or it would still refer to a
    // collider that has left the world.
    EXPECT_EQ(physics().contactPairCount(), 0);
    // After a destroy the reference must not be used again, so only the deactivated cases go on to
    // bring the object back. The count of 2 below is the first entry plus one new one.
    if (!c.destroy) {
        gone.SetActive(true);
        world.RunFrames(3);
        EXPECT_EQ(Count("Zone enter Ball"), 2) << "coming back is a new entry";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectGoneTest,
                         ::testing::Values(GoneCase{"DestroyedTrigger", true, true},
                                           GoneCase{"DestroyedBody", false, true},
                                           GoneCase{"HiddenTrigger", true, false},
                                           GoneCase{"HiddenBody", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, AHandlerThatDestroysTheBodyStopsEveryLaterCallbackOfThatStep) {
    // Two overlapping volumes entered in the same step; the first entry destroys the ball.
    GameObject& a = Make("A", Vec3(0, 0, 2));
    // Both volumes cover z 1 to 3, so the ball touches them at the same moment, when its centre
    // reaches 0.75. Whichever pair is handled first, the other is already due in that step.
    Box(a, Vec3(2), true);
    Watch(a);
    GameObject& b = Make("B", Vec3(0, 0, 2));
    Box(b, Vec3(2), true);
    Watch(b);
    GameObject& ball = Make("Ball", Vec3(0, 0, 0));
    Sphere(ball, 0.25f);
    Body(ball, false).SetVelocity(Vec3(0, 0, 10));
    ContactLog& w = Watch(ball);
    // The handler runs after ContactLog has written its line, so "Ball enter A" is still logged
    // although the ball destroys itself there. Nothing about B may follow, nor an exit from A.
    w.onEnter = [this](ContactLog& self, Collider&) { world.Destroy(&self.gameObject()); };
    world.RunFrames(30);
    EXPECT_EQ(log, (Lines{"A enter Ball", "Ball enter A"}));
    EXPECT_EQ(world.Find("Ball"), nullptr);
}

TEST_F(PhysicsTest, AHandlerThatHidesTheOtherObjectDropsItsPairQuietly) {
    GameObject& zone = Make("Zone", Vec3(0, 0, 0));
    Box(zone, Vec3(2), true);
    ContactLog& w = Watch(zone);
    // The zone is registered first and so hears first. Hiding the ball at that point must also
    // cancel the ball's own callback for the same pair, which is why the ball is watched and its
    // line is expected to be absent.
    w.onEnter = [](ContactLog&, Collider& other) { other.gameObject().SetActive(false); };
    GameObject& ball = Make("Ball", Vec3(0, 0, 0));
    Sphere(ball, 0.25f);
    Body(ball, false);
    Watch(ball);
    world.RunFrames(5);
    EXPECT_EQ(log, (Lines{"Zone enter Ball"}));
    EXPECT_EQ(physics().contactPairCount(), 0);
}

TEST_F(PhysicsTest, LayersThatDoNotCollideNeverMeet) {
    world.layers().SetName(13, "Destroywalls");
    const int walls = world.layers().NameToLayer("Destroywalls");
    ASSERT_EQ(walls, 13);
    GameObject& zone = Make("Zone", Vec3(0, 0, 0));
    Box(zone, Vec3(2), true);
    Watch(zone);
    zone.layer = walls;
    GameObject& ball = Make("Ball", Vec3(0, 0, 0));
    Sphere(ball, 0.25f);
    Body(ball, false);
    ball.layer = 8;
    // Set as (8, 13) and read back as (13, 8): the setting holds for the pair in either order. The
    // check against layer 0 shows that the rest of layer 13's row is untouched, which the move to
    // layer 0 below relies on.
    physics().SetLayersCollide(8, 13, false);
    EXPECT_FALSE(physics().LayersCollide(13, 8));
    EXPECT_TRUE(physics().LayersCollide(13, 0));
    world.RunFrames(5);
    EXPECT_TRUE(log.empty());
    // Moving the ball to a layer that collides is picked up at the next step.
    ball.layer = 0;
    world.RunFrames(3);
    EXPECT_EQ(log, (Lines{"Zone enter Ball"}));
}

TEST_F(PhysicsTest, ADisabledColliderMakesNoContactsUntilEnabledAgain) {
    GameObject& zone = Make("Zone", Vec3(0, 0, 0));
    BoxCollider& box = Box(zone, Vec3(2), true);
    Watch(zone);
    box.SetEnabled(false);
    GameObject& ball = Make("Ball", Vec3(0, 0, 0));
    Sphere(ball, 0.25f);
    Body(ball, false);
    world.RunFrames(5);
    EXPECT_TRUE(log.empty());
    // The ball has been resting inside the box all along, so enabling the collider must start the
    // contact by itself, with nothing moving.
    box.SetEnabled(true);
    world.RunFrames(3);
    EXPECT_EQ(log, (Lines{"Zone enter Ball"}));
}

TEST_F(PhysicsTest, AColliderMovedUnderABodyJoinsItsShapeAndReportsToIt) {
    GameObject& zone = Make("Zone", Vec3(0, 5, 0));
    Box(zone, Vec3(2), true);
    GameObject& player = Make("Player", Vec3(0, 0, 0));
    RigidBody& rb = Body(player, false);
    Watch(player);
    GameObject& shield = Make("Shield", Vec3(0, 5, 0));
    SphereCollider& s = Sphere(shield, 0.5f);
    world.RunFrames(3);
    EXPECT_EQ(s.attachedRigidbody(), nullptr);
    EXPECT_TRUE(log.empty()) << "a static collider in a static trigger";
    // The shield stays at y = 5 inside the zone while the body is at the origin without a collider
    // of its own. An entry reported to the player can therefore come only from the shield having
    // joined that body.
    shield.transform().SetParent(&player.transform(), true);
    world.RunFrames(3);
    EXPECT_EQ(s.attachedRigidbody(), &rb);
    EXPECT_EQ(log, (Lines{"Player enter Zone"}));
}

// A static trigger that was placed and left alone costs nothing per step, so each kind of later edit must
// reach the physics world by itself: every edit below makes the zone meet the resting ball.
struct StaticEdit {
    const char* name;
    // Receives the holder, the zone and its box, so that a case can change a parent, the object
    // itself or the collider.
    std::function<void(GameObject& holder, GameObject& zone, BoxCollider& box)> edit;
};

// GoogleTest finds this overload by argument lookup and prints the case's name. Without it, a
// failing test would show the struct as raw bytes.
void PrintTo(const StaticEdit& e, std::ostream* os) {
    *os << e.name;
}

class StaticEditTest : public PhysicsTest, public ::testing::WithParamInterface<StaticEdit> {};

TEST_P(StaticEditTest, IsHonouredAtTheNextStep) {
    GameObject& holder = Make("Holder", Vec3(0, 10, 0));
    GameObject& zone = Make("Zone", Vec3(0, 10, 0), &holder.transform());
    BoxCollider& box = Box(zone, Vec3(1), true);
    Watch(zone);
    zone.layer = 13;
    physics().SetLayersCollide(13, 8, false);
    GameObject& ball = Make("Ball", Vec3(0, 0, 0));
    Sphere(ball, 0.25f);
    Body(ball, false);
    ball.layer = 8;
    world.RunFrames(5);
    ASSERT_TRUE(log.empty());
    // Out of reach from here on: too high up, or (for the layer case) on a layer the ball's does not meet.
    if (std::string(GetParam().name) == "Layer") {
        // Two things keep the zone and the ball apart so far, height and layer. Each case removes
        // one of them here and leaves the other to its edit, so the entry at the end can be caused
        // by that edit alone.
        holder.transform().SetPosition(Vec3(0));
    } else {
        zone.layer = 0;
    }
    // Lets the preparation above be taken in before the edit, so that the edit meets a zone that
    // has already been left alone for some frames.
    world.RunFrames(5);
    ASSERT_TRUE(log.empty());

    GetParam().edit(holder, zone, box);
    world.RunFrames(2);
    EXPECT_EQ(log, (Lines{"Zone enter Ball"}));
}

// The ball is at the origin and the zone 10 above it. A height of 25, set as the size or through
// the parent's scale, covers y from 10 - 12.5 = -2.5 to 22.5 and so reaches the ball. A centre of
// -10 brings the box down to y = 0 while its object stays where it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaticEditTest,
    ::testing::Values(
        StaticEdit{"ParentMoved",
                   [](GameObject& h, GameObject&, BoxCollider&) { h.transform().SetPosition(Vec3(0)); }},
        StaticEdit{"Moved",
                   [](GameObject&, GameObject& z, BoxCollider&) { z.transform().SetPosition(Vec3(0)); }},
        StaticEdit{"Grown", [](GameObject&, GameObject&, BoxCollider& b) { b.size = Vec3(1, 25, 1); }},
        StaticEdit{"ScaledByItsParent", [](GameObject& h, GameObject&,
                                           BoxCollider&) { h.transform().SetLocalScale(Vec3(1, 25, 1)); }},
        StaticEdit{"CentreMoved",
                   [](GameObject&, GameObject&, BoxCollider& b) { b.center = Vec3(0, -10, 0); }},
        StaticEdit{"Layer", [](GameObject&, GameObject& z, BoxCollider&) { z.layer = 0; }}),
    [](const ::testing::TestParamInfo<StaticEdit>& info) { return std::string(info.param.name); });

// A brick at rest on the ground falls asleep with the trigger it carries. The trigger still meets what
// comes to it afterwards: a body, a static zone placed or moved onto it, or the trigger itself moved.
struct SleepingTriggerCase {
    const char* name;
    std::function<void(GameObject& brick, GameObject& brush, GameObject& zone, World& world)> act;
    const char* expect;
};

void PrintTo(const SleepingTriggerCase& c, std::ostream* os) {
    *os << c.name;
}

class SleepingTriggerTest : public PhysicsTest, public ::testing::WithParamInterface<SleepingTriggerCase> {};

TEST_P(SleepingTriggerTest, MeetsWhatComesAfterItsBodyFellAsleep) {
    GameObject& ground = Make("Ground", Vec3(0, -0.5f, 0));
    Box(ground, Vec3(40, 1, 40));
    GameObject& brick = Make("Brick", Vec3(0, 0.5f, 0));
    Box(brick, Vec3(1));
    Body(brick);
    GameObject& brush = Make("Brush", Vec3(0, 0.5f, 0), &brick.transform());
    // The box reaches 1.5 from the brick's centre at y = 0.5, so it dips to y = -1 and overlaps
    // the ground from the start. That is the single entry expected before the body sleeps.
    Box(brush, Vec3(3), true);
    Watch(brush);
    GameObject& zone = Make("Zone", Vec3(10, 0.5f, 10));
    Box(zone, Vec3(0.5f), true);
    world.RunFrames(300);
    ASSERT_EQ(physics().awakeBodyCount(), 0) << "the brick never fell asleep";
    ASSERT_EQ(log, (Lines{"Brush enter Ground"}));
    // Starts from an empty log, so that a line found after the action cannot be one from before
    // it.
    log.clear();
    world.RunFrames(30);
    ASSERT_TRUE(log.empty()) << "a sleeping pair was reported again";

    GetParam().act(brick, brush, zone, world);
    world.RunFrames(60);
    // Searches for one line instead of comparing the whole log, since a case may rightly write
    // others: the passing ball also enters before it exits. The elements are strings, so the
    // comparison is by text.
    EXPECT_NE(std::find(log.begin(), log.end(), GetParam().expect), log.end())
        << ::testing::PrintToString(log);
    // Waking the body or moving the trigger must not break the overlap that was there before. In
    // each case the brush stays low enough to reach into the ground.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Brush exit Ground"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SleepingTriggerTest,
    ::testing::Values(SleepingTriggerCase{"ABodyPassesThroughIt",
                                          [](GameObject&, GameObject&, GameObject&, World& w) {
                                              GameObject& ball = w.CreateObject("Ball");
                                              // At z = 1.2 with radius 0.2 the ball covers 1.0 to
                                              // 1.4, inside the brush, which ends at 1.5, and
                                              // clear of the brick, which ends at 0.5. It leaves
                                              // the brush at x = 1.7, after 5.7 units or about 0.7
                                              // seconds at speed 8.
                                              ball.transform().SetPosition(Vec3(-4, 0.5f, 1.2f));
                                              ball.AddComponent<SphereCollider>()->radius = 0.2f;
                                              auto* rb = ball.AddComponent<RigidBody>();
                                              rb->useGravity = false;
                                              rb->SetVelocity(Vec3(8, 0, 0));
                                          },
                                          "Brush exit Ball"},
                      SleepingTriggerCase{"AStaticZoneIsPlacedOnIt",
                                          [](GameObject&, GameObject&, GameObject&, World& w) {
                                              GameObject& z = w.CreateObject("NewZone");
                                              z.transform().SetPosition(Vec3(0, 0.5f, 1.2f));
                                              z.AddComponent<BoxCollider>()->isTrigger = true;
                                          },
                                          "Brush enter NewZone"},
                      SleepingTriggerCase{"AStaticZoneIsMovedOntoIt",
                                          [](GameObject&, GameObject&, GameObject& z, World&) {
                                              z.transform().SetPosition(Vec3(0, 0.5f, 1.2f));
                                          },
                                          "Brush enter Zone"},
                      SleepingTriggerCase{"ItIsMovedOntoAZone",
                                          [](GameObject&, GameObject& b, GameObject&, World&) {
                                              // Moves the trigger away from the brick, which stays
                                              // asleep at the origin. The brush now covers 7.1 to
                                              // 10.1 on x and z, which reaches into the zone that
                                              // starts at 9.75.
                                              b.transform().SetPosition(Vec3(8.6f, 0.5f, 8.6f));
                                          },
                                          "Brush enter Zone"},
                      SleepingTriggerCase{"ItsBodyIsPushedOntoAZone",
                                          [](GameObject& brick, GameObject&, GameObject&, World&) {
                                              // The brush's edge starts at 1.5 and the zone at
                                              // 9.75, so the brick has to slide a little over 8.25
                                              // units along both axes for the two to meet.
                                              brick.GetComponent<RigidBody>()->SetVelocity(Vec3(11, 0, 11));
                                          },
                                          "Brush enter Zone"}),
    [](const ::testing::TestParamInfo<SleepingTriggerCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace phystest
