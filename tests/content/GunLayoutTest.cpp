// The gun layouts as shipped in the game scene: the run passes a "GunChange" volume, which brings up the
// "Target2" wall across the track; it stops a runner of any size anywhere between the clamps where its shots,
// cast 3 m from its origin along the track, reach the boss's shot box and nothing else; it meets no shot box
// on the way, and the tap fight's wall is put away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "boss/CHealth.h"
#include "flow/GameAtLevel.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/path/SplinePath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "player/PathFollower.h"
#include "player/PlayerController.h"

using namespace engine;

namespace {

constexpr float kShotReach = 3.0f;
// The runner's capsule at scale 1: radius and height, standing on its origin.
constexpr float kRadius = 0.5f;
constexpr float kHeight = 2.0f;

// A world axis-aligned box: the walls and the shot box are laid in world axes.
struct Aabb {
    Vec3 lo, hi;
    float Distance(Vec3 p) const {
        Vec3 d = glm::max(glm::max(lo - p, Vec3(0)), p - hi);
        return glm::length(d);
    }
};

Aabb BoxOf(const BoxCollider& box) {
    const Transform& t = box.gameObject().transform();
    const Vec3 scale = t.lossyScale();
    const Vec3 centre = t.TransformPoint(box.center.get());
    const Vec3 half = 0.5f * box.size.get() * scale;
    return {centre - half, centre + half};
}

// Whether a runner of `scale` standing at `origin` touches the box.
bool Touches(const Aabb& box, Vec3 origin, float scale) {
    const float r = kRadius * scale;
    const float h = kHeight * scale;
    for (float y = r; y <= h - r + 1e-4f; y += 0.01f) {
        if (box.Distance(origin + Vec3(0, y, 0)) <= r) return true;
    }
    return false;
}

BoxCollider* SolidBoxTagged(World& world, const char* tag) {
    for (GameObject* o : world.FindGameObjectsWithTag(tag)) {
        if (auto* box = o->GetComponent<BoxCollider>(); box && !box->isTrigger) return box;
    }
    return nullptr;
}

class GunLayout : public ::testing::TestWithParam<int> {};

TEST_P(GunLayout, StopsTheRunnerWhereItsShotsHitTheBoss) {
    World world;
    ASSERT_EQ(game_test::LoadGameAtLevel(world, GetParam(), 5), std::nullopt);
    world.Frame();

    GameObject* fight = world.FindByPath("Ending/BossFight");
    GameObject* player = world.FindWithTag("Player");
    ASSERT_TRUE(fight && player);
    ASSERT_NE(fight->GetComponent<CHealth>(), nullptr);
    PlayerController* runner = player->GetComponent<PlayerController>();
    PathFollower* follower = player->transform().parent()->gameObject().GetComponent<PathFollower>();
    ASSERT_TRUE(runner && runner->GunEnd && follower && follower->path);
    EXPECT_EQ(SolidBoxTagged(world, "Target2"), nullptr) << "a gun wall stands before the run reaches it";

    // The runner enters the layout's gun volume: the gun wall and the boss's shot box come on.
    Collider* volume = nullptr;
    for (GameObject* o : world.FindGameObjectsWithTag("GunChange")) {
        auto* c = o->GetComponent<Collider>();
        if (c && c->isTrigger) volume = c;
    }
    ASSERT_NE(volume, nullptr) << "no GunChange trigger volume";
    runner->OnTriggerEnter(*volume);
    world.Frame();
    world.Frame();
    BoxCollider* wall = SolidBoxTagged(world, "Target2");
    ASSERT_NE(wall, nullptr);
    // The tap fight's stop, the end of the runner's glide, is put away for the gun wall.
    EXPECT_EQ(SolidBoxTagged(world, "Target"), nullptr) << "the tap fight's stop still stands";
    BoxCollider* shotBox = fight->GetComponent<BoxCollider>();
    ASSERT_NE(shotBox, nullptr);
    ASSERT_TRUE(shotBox->enabled());

    const Aabb stop = BoxOf(*wall);
    const Aabb shot = BoxOf(*shotBox);
    const SplinePath& route = *follower->path;
    const float end = route.ClosestDistanceAlongPath(Vec3((stop.lo.x + stop.hi.x) / 2, 0, stop.lo.z));
    const Vec3 centre = route.PointAtDistance(end, EndOfPath::Stop);
    const Vec3 forward = route.DirectionAtDistance(end, EndOfPath::Stop);
    const Vec3 right = glm::normalize(Vec3(forward.z, 0, -forward.x));
    const float clamp = std::abs(runner->RightClamp->transform().localPosition().x);
    for (float side : {-clamp, 0.0f, clamp}) {
        // The runner rests on the floor's top face or a hair above it.
        for (float rest : {0.0f, 0.02f}) {
            for (float scale : {0.5f, 1.0f, runner->maxGrow, 2.7f}) {
                SCOPED_TRACE(::testing::Message()
                             << "side " << side << " rest " << rest << " scale " << scale);
                Vec3 at = centre + side * right - 6.0f * forward;
                at.y = rest;
                int steps = 0;
                while (!Touches(stop, at, scale) && steps++ < 2000) {
                    EXPECT_FALSE(Touches(shot, at, scale)) << "the runner runs into the shot box";
                    at += 0.005f * forward;
                }
                ASSERT_LT(steps, 2000) << "the gun wall never meets the runner";
                auto hit = PhysicsSystem::Of(world).Raycast(at, forward, kShotReach, ~(1u << player->layer));
                ASSERT_TRUE(hit.has_value()) << "the shot hits nothing";
                EXPECT_EQ(hit->gameObject, fight) << "the shot hits " << hit->gameObject->name;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, GunLayout, ::testing::Values(12, 17));

}  // namespace
