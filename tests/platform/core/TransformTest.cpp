// Transforms in the game's frame: Euler degrees, hierarchy placement, reparenting and child paths.
#include <gtest/gtest.h>

#include "platform/core/World.h"

using namespace engine;

namespace {

// Checks the rotation helpers, placement under a parent, lookup by path, and the queue of mirrored
// transforms. Rotations are Euler degrees with +z as forward, and a yaw of -15 reads back as 345.
// The placement tests write a pose in world or local space and read it in the other, so the
// parent's scale, turn and offset all show in the numbers. The mirror tests change transforms and
// then drain the world's queue with Take(), so each check sees only what was queued since the last
// one.
TEST(MathTest, EulerRoundTripsAndFollowsTheGameFrame) {
    struct Case {
        Vec3 euler;
        Vec3 forward;  // where the rotation sends +z
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}},                              // positive yaw turns forward toward +x
        {{0, -90, 0}, {-1, 0, 0}}, {{-90, 0, 0}, {0, 1, 0}},  // -90 about x points forward up
        {{0, 0, 45}, {0, 0, 1}},                              // roll leaves forward alone
        {{0, 180, 0}, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        Quat q = math::FromEuler(c.euler);
        EXPECT_TRUE(math::ApproxEqual(q * math::kForward, c.forward)) << c.euler.x << "," << c.euler.y;
        // Compares rotations rather than angles, because different Euler triples can describe the
        // same rotation.
        EXPECT_TRUE(math::ApproxEqual(math::FromEuler(math::ToEuler(q)), q));
    }
    // Three different non-zero angles, so swapping axes or applying the turns in another order
    // would show up.
    Vec3 e = math::ToEuler(math::FromEuler({10, 20, 30}));
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 20, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
    EXPECT_NEAR(math::ToEuler(math::FromEuler({0, -15, 0})).y, 345, 1e-3);
}

TEST(MathTest, SlerpTakesTheShortArcAndClamps) {
    Quat a = math::FromEuler({0, 0, 0});
    Quat b = math::FromEuler({0, 90, 0});
    EXPECT_NEAR(math::ToEuler(math::Slerp(a, b, 0.5f)).y, 45, 1e-3);
    // A factor of 2 is held at 1 and gives b itself, not a rotation beyond it.
    EXPECT_TRUE(math::ApproxEqual(math::Slerp(a, b, 2.0f), b));
    // -b is the same rotation as b with the opposite sign. Taking the short arc means both give
    // the same halfway point.
    EXPECT_TRUE(math::ApproxEqual(math::Slerp(a, -b, 0.5f), math::Slerp(a, b, 0.5f)));
    EXPECT_EQ(math::MoveTowards(Vec3(0), Vec3(10, 0, 0), 3), Vec3(3, 0, 0));
    // The target is only 1 away with a step of 3, so the result lands on it without overshooting.
    EXPECT_EQ(math::MoveTowards(Vec3(0), Vec3(1, 0, 0), 3), Vec3(1, 0, 0));
    EXPECT_EQ(math::LinearToGamma(0), 0);
    EXPECT_EQ(math::LinearToGamma(1), 1);
}

TEST(TransformTest, ChildFollowsARotatedScaledParent) {
    World world;
    GameObject& parent = world.CreateObject("Parent");
    GameObject& child = world.CreateObject("Child", &parent.transform());
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    child.transform().SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the 90 degree yaw to (2, 0, 0), and
    // moved by the parent's 10 to x = 12.
    EXPECT_TRUE(math::ApproxEqual(child.transform().position(), {12, 0, 0}));
    child.transform().SetPosition({10, 3, 0});
    // The world offset from the parent is (0, 3, 0). The yaw leaves y alone and the scale of 2
    // halves it to 1.5.
    EXPECT_TRUE(math::ApproxEqual(child.transform().localPosition(), {0, 1.5f, 0}));
    EXPECT_TRUE(math::ApproxEqual(child.transform().lossyScale(), {2, 2, 2}));
    // Setting the child's world rotation accounts for the parent's.
    child.transform().SetEulerAngles({0, 0, 0});
    // A world yaw of 0 under a parent turned by 90 needs a local yaw of -90, which reads back as
    // 270.
    EXPECT_NEAR(child.transform().localEulerAngles().y, 270, 1e-3);
}

TEST(TransformTest, ReparentKeepsOrDropsTheWorldPose) {
    World world;
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    GameObject& c = world.CreateObject("C");
    a.transform().SetPosition({5, 0, 0});
    c.transform().SetPosition({1, 2, 3});
    c.transform().SetParent(&a.transform(), true);
    EXPECT_TRUE(math::ApproxEqual(c.transform().position(), {1, 2, 3}));
    // Keeping the world pose rewrites the local one: x becomes 1 - 5 = -4.
    EXPECT_TRUE(math::ApproxEqual(c.transform().localPosition(), {-4, 2, 3}));
    b.transform().SetPosition({0, 10, 0});
    b.transform().SetLocalScale({2, 2, 2});
    c.transform().SetParent(&b.transform(), false);
    EXPECT_TRUE(math::ApproxEqual(c.transform().localPosition(), {-4, 2, 3}));
    // With the pose dropped, the local values stay and the new parent applies to them: -4 * 2 =
    // -8, 2 * 2 + 10 = 14 and 3 * 2 = 6.
    EXPECT_TRUE(math::ApproxEqual(c.transform().position(), {-8, 14, 6}));
    // An object never becomes its own ancestor.
    EXPECT_FALSE(b.transform().SetParent(&c.transform()));
    // The refused call changes nothing: b is still a root.
    EXPECT_EQ(b.transform().parent(), nullptr);
    c.transform().SetParent(nullptr);
    // Without a second argument SetParent() keeps the world pose, as the unchanged position shows.
    EXPECT_TRUE(math::ApproxEqual(c.transform().position(), {-8, 14, 6}));
    // An object that loses its parent goes to the end of the root list.
    EXPECT_EQ(world.rootTransforms().back(), &c.transform());
}

TEST(TransformTest, FindByChildPathIncludesInactiveChildren) {
    World world;
    GameObject& boss = world.CreateObject("BOSS");
    GameObject& root = world.CreateObject("Root", &boss.transform());
    GameObject& hips = world.CreateObject("Hips", &root.transform());
    root.SetActive(false);
    EXPECT_EQ(boss.transform().Find("Root/Hips"), &hips.transform());
    EXPECT_EQ(boss.transform().Find("Root"), &root.transform());
    EXPECT_EQ(boss.transform().Find("Root/Knees"), nullptr);
    // Each path segment names a direct child, so a grandchild is not found by its bare name.
    EXPECT_EQ(boss.transform().Find("Hips"), nullptr);
    EXPECT_EQ(world.FindByPath("BOSS/Root/Hips"), &hips);
    // Finding by name sees active objects only.
    EXPECT_EQ(world.Find("Hips"), nullptr);
    root.SetActive(true);
    EXPECT_EQ(world.Find("Hips"), &hips);
}

}  // namespace

namespace {

// Empties the world's queue into a fresh vector, so a second call with no change in between
// returns nothing.
std::vector<Transform*> Take(World& world) {
    std::vector<Transform*> out;
    Transform::TakeQueued(world, out);
    return out;
}

TEST(TransformMirrorTest, OnlyMirroredObjectsAndTheirAncestorsAreQueuedOncePerTake) {
    World world;
    GameObject& holder = world.CreateObject("Holder");
    GameObject& zone = world.CreateObject("Zone", &holder.transform());
    GameObject& scenery = world.CreateObject("Scenery");
    zone.transform().AddMirror();
    // A mirror is counted on its ancestors as well, so a move of the holder is known to concern
    // the zone below it.
    EXPECT_EQ(holder.transform().mirrorsBelow(), 1);

    scenery.transform().SetPosition({1, 0, 0});
    EXPECT_TRUE(Take(world).empty()) << "nothing mirrored at or below it";

    holder.transform().SetPosition({0, 1, 0});
    holder.transform().SetPosition({0, 2, 0});
    zone.transform().SetLocalScale({2, 2, 2});
    // The holder moved twice but appears once, and the entries come in the order they were first
    // queued.
    EXPECT_EQ(Take(world), (std::vector<Transform*>{&holder.transform(), &zone.transform()}));
    EXPECT_TRUE(Take(world).empty());

    // A layer edit queues without moving; assigning the same layer again does nothing.
    const uint64_t stamp = zone.transform().changeStamp();
    zone.layer = 3;
    zone.layer = 3;
    EXPECT_EQ(Take(world), (std::vector<Transform*>{&zone.transform()}));
    // The stamp marks changes of pose, so it stays the same for a layer edit even though the edit
    // was queued.
    EXPECT_EQ(zone.transform().changeStamp(), stamp);
    EXPECT_EQ(zone.layer, 3);

    // The count leaves with the subtree.
    zone.transform().SetParent(&scenery.transform());
    EXPECT_EQ(holder.transform().mirrorsBelow(), 0);
    EXPECT_EQ(scenery.transform().mirrorsBelow(), 1);
    // Throws away what the reparenting queued, so the next check is about the holder's move alone.
    Take(world);
    holder.transform().SetPosition({5, 5, 5});
    EXPECT_TRUE(Take(world).empty());
    zone.transform().RemoveMirror();
    // Removing the mirror takes it off the count of the current parent, not the one it was added
    // under.
    EXPECT_EQ(scenery.transform().mirrorsBelow(), 0);
}

TEST(TransformMirrorTest, MovingAndTurningTogetherIsOneChange) {
    World world;
    GameObject& arm = world.CreateObject("Arm");
    arm.transform().AddMirror();
    // Starts from an empty queue, so anything that adding the mirror may have queued is not
    // counted.
    Take(world);
    // The stamp is read through a static call and is not tied to this world, so the test compares
    // against its value now instead of a fixed number.
    const uint64_t before = Transform::CurrentStamp();
    arm.transform().SetLocalPositionAndRotation({1, 2, 3}, Quat(2, 0, 2, 0));
    // One step, not two: setting position and rotation in separate calls would count as two
    // changes.
    EXPECT_EQ(arm.transform().changeStamp(), before + 1);
    EXPECT_EQ(Transform::CurrentStamp(), before + 1);
    EXPECT_EQ(Take(world), (std::vector<Transform*>{&arm.transform()}));
    EXPECT_TRUE(math::ApproxEqual(arm.transform().localPosition(), {1, 2, 3}));
    // The quaternion has equal w and y parts and length sqrt(8). Scaled to unit length, both are
    // about 0.707, which is a 90 degree turn about y.
    EXPECT_NEAR(math::Angle(arm.transform().localRotation(), math::FromEuler({0, 90, 0})), 0, 1e-3f)
        << "the rotation is taken normalised";
    EXPECT_NEAR(glm::length(arm.transform().localRotation()), 1, 1e-6f);
}

TEST(TransformMirrorTest, AnObjectFreedWhileQueuedIsLeftOut) {
    World world;
    GameObject& keep = world.CreateObject("Keep");
    GameObject& doomed = world.CreateObject("Doomed");
    GameObject& child = world.CreateObject("Child", &doomed.transform());
    keep.transform().AddMirror();
    child.transform().AddMirror();
    // The child is queued ahead of keep, so the entry that dies sits in front of the one that must
    // survive.
    child.transform().SetPosition({0, 1, 0});
    keep.transform().SetPosition({0, 1, 0});
    child.transform().RemoveMirror();  // what its collider does when the object goes
    world.Destroy(&doomed);
    world.Frame();
    // The child was freed along with its parent, and its old pointer must not be handed out. Only
    // keep is left.
    EXPECT_EQ(Take(world), (std::vector<Transform*>{&keep.transform()}));
}

}  // namespace
