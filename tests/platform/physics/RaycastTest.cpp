// Ray casts: the nearest solid hit, missing over holes, passing through triggers and through the collider
// the ray starts in, layer masks, and long thin ground.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace phystest {
namespace {

class RaycastTest : public PhysicsTest {
protected:
    // Two 20 m ground tiles with a 10 m hole between them, top face at y = 0.
    void SetUp() override {
        // With a length of 20 the tiles cover z 0 to 20 and 30 to 50, so the hole lies between 20
        // and 30. A height of 0.2 around y = -0.1 puts the top at 0.
        for (float z : {10.0f, 40.0f}) {
            GameObject& tile = Make("Tile", Vec3(0, -0.1f, z));
            tile.tag = "Ground";
            Box(tile, Vec3(8, 0.2f, 20));
        }
    }
};

TEST_F(RaycastTest, FindsTheGroundBelowAndMissesOverAHole) {
    // Starting at y = 1 with a length of 1.2, the ray ends at -0.2, so it has 0.2 to spare. The
    // same length from y = 1.5 further down ends at 0.3 and must miss.
    auto hit = physics().Raycast(Vec3(1, 1, 12), Vec3(0, -1, 0), 1.2f);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->gameObject->CompareTag("Ground"));
    EXPECT_EQ(hit->collider, hit->gameObject->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit->distance, 1, 1e-3f);
    EXPECT_NEAR(hit->point.y, 0, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-3f);
    EXPECT_FALSE(physics().Raycast(Vec3(1, 1, 25), Vec3(0, -1, 0), 1.2f)) << "hit over the hole";
    EXPECT_FALSE(physics().Raycast(Vec3(1, 1.5f, 12), Vec3(0, -1, 0), 1.2f)) << "hit beyond its length";
    EXPECT_FALSE(physics().Raycast(Vec3(1, 1, 12), Vec3(0, 0, 0), 5)) << "a ray with no direction";
}

TEST_F(RaycastTest, PassesThroughTriggersAndTheColliderItStartsIn) {
    GameObject& volume = Make("Jump", Vec3(0, 1, 12));
    Box(volume, Vec3(4, 4, 4), true);
    GameObject& player = Make("Player", Vec3(0, 0.5f, 12));
    Sphere(player, 0.5f);
    Body(player);
    // The ray starts at the centre of the player's sphere and inside the trigger box, which covers
    // y -1 to 3. Both are passed over, and the distance of 0.5 is measured from the start to the
    // ground.
    auto hit = physics().Raycast(player.transform().position(), Vec3(0, -1, 0), 1.2f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, "Tile");
    EXPECT_NEAR(hit->distance, 0.5f, 1e-3f);
}

TEST_F(RaycastTest, HitsTheNearestOfSeveralAndHonoursTheLayerMask) {
    GameObject& crate = Make("Crate", Vec3(0, 0.5f, 12));
    Box(crate, Vec3(1));
    crate.layer = 9;
    // The direction has length 2 on purpose. The crate's top is at y = 1, so the distance from y =
    // 5 must be 4 in world units, not 2 as a multiple of the direction.
    auto first = physics().Raycast(Vec3(0, 5, 12), Vec3(0, -2, 0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject, &crate);
    EXPECT_NEAR(first->distance, 4, 1e-3f);
    // Clears bit 9, the crate's layer, from the full mask, so the same path now goes through the
    // crate and meets the tile below.
    auto past = physics().Raycast(Vec3(0, 5, 12), Vec3(0, -1, 0), 10, Layers::kAll & ~(1u << 9));
    ASSERT_TRUE(past);
    EXPECT_EQ(past->gameObject->name, "Tile");
}

TEST_F(RaycastTest, SeesCollidersWhereTheirObjectsAreNowAndNotWhenDisabled) {
    GameObject& crate = Make("Crate", Vec3(0, 0.5f, 12));
    BoxCollider& box = Box(crate, Vec3(1));
    crate.transform().SetPosition(Vec3(3, 0.5f, 12));
    auto hit = physics().Raycast(Vec3(3, 5, 12), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &crate);
    // Moved again and grown after it was placed, with no step between: the next ray sees both.
    crate.transform().SetPosition(Vec3(-3, 0.5f, 12));
    // The box now covers y from 0.5 - 1.5 = -1 to 2, which makes the distance from y = 5 equal to
    // 3. With the old height it would be 4.
    box.size = Vec3(1, 3, 1);
    hit = physics().Raycast(Vec3(-3, 5, 12), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &crate);
    EXPECT_NEAR(hit->distance, 3, 1e-3f);
    box.SetEnabled(false);
    hit = physics().Raycast(Vec3(-3, 5, 12), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, "Tile");
}

TEST_F(PhysicsTest, ARayMeetsALongThinGroundBoxAtItsTopFace) {
    GameObject& track = Make("Track", Vec3(0, -0.05f, 500));
    Box(track, Vec3(10, 0.1f, 1000));
    // The track covers z 0 to 1000. The samples lie one unit from either end and at two places
    // between, far from the box's centre at 500, where a very long shape would lose precision
    // first.
    for (float z : {1.0f, 250.0f, 777.0f, 999.0f}) {
        auto hit = physics().Raycast(Vec3(2, 1, z), Vec3(0, -1, 0), 1.2f);
        ASSERT_TRUE(hit) << "at z " << z;
        EXPECT_NEAR(hit->point.y, 0, 2e-3f) << "at z " << z;
    }
}

// One object carrying thousands of colliders of its own, static or as one body's compound: every one is
// placed, and after half of them leave in one frame (switched off; while a child of the object moves)
// rays find exactly the other half and the child where it went.
class CrowdedObjectTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CrowdedObjectTest, PlacesEveryColliderAndRemovesHalfInOneFrame) {
    constexpr int kSide = 60;  // a kSide x kSide grid of boxes one unit apart, in the plane z = 0
    GameObject& heap = Make("Heap", Vec3(0));
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < kSide * kSide; ++i) {
        BoxCollider& box = Box(heap, Vec3(0.5f));
        box.center = Vec3(static_cast<float>(i % kSide), static_cast<float>(i / kSide), 0);
        boxes.push_back(&box);
    }
    GameObject& arm = Make("Arm", Vec3(-5, 0, 0), &heap.transform());
    Box(arm, Vec3(0.5f));
    if (GetParam()) Body(heap, false, true);
    const auto hitAt = [&](float x, float y) -> Collider* {
        auto hit = physics().Raycast(Vec3(x, y, -5), Vec3(0, 0, 1), 10);
        return hit ? hit->collider : nullptr;
    };
    // A sample that crosses every row and column.
    std::vector<int> sample;
    for (int i = 0; i < kSide * kSide; i += 61) sample.push_back(i);
    world.Frame();
    for (int i : sample) {
        EXPECT_EQ(hitAt(static_cast<float>(i % kSide), static_cast<float>(i / kSide)),
                  boxes[static_cast<size_t>(i)])
            << i;
    }

    for (size_t i = 0; i < boxes.size(); i += 2) boxes[i]->SetEnabled(false);
    arm.transform().SetPosition(Vec3(-5, 3, 0));
    world.Frame();
    EXPECT_EQ(physics().colliderCount(), kSide * kSide / 2 + 1);
    for (int i : sample) {
        Collider* hit = hitAt(static_cast<float>(i % kSide), static_cast<float>(i / kSide));
        EXPECT_EQ(hit, i % 2 == 0 ? nullptr : boxes[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(hitAt(-5, 3), arm.GetComponent<BoxCollider>());
    EXPECT_EQ(hitAt(-5, 0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Placements, CrowdedObjectTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OneBody" : "Static"; });

}  // namespace
}  // namespace phystest
