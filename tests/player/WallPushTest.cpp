// A runner built like the game scene's (a dynamic upright body under its follower) running through the
// shipped breakable walls: a big one breaks them and keeps its place under the follower, a small one dies
// at the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

#include "platform/audio/AudioSystem.h"
#include "platform/path/SplinePath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Resources.h"
#include "player/PlayerController.h"
#include "player/PlayerNames.h"

using namespace engine;

namespace {

// At a steady 9 units a second from z = 0, the walls are met after about 2.2, 3.6 and 4.9 seconds.
// The frame counts in both tests rest on these numbers, so change them together.
constexpr float kRunSpeed = 9;
constexpr float kWallsAt[] = {20, 32, 44};

// The rigid body and collider components of the game scene's player.
Json GameRunnerBody() {
    // The temporary World only answers where the content lies; it is gone again once the stream is
    // open.
    std::ifstream in(World().contentDir() / "scenes" / "game.json");
    Json scene = Json::parse(in);
    Json found = Json::array();
    // A std::function, because the visitor has to call itself by name for the children. It walks
    // the whole tree without stopping at a match, so a second object named Player would add its
    // parts too and the size check in Build would fail.
    std::function<void(const Json&)> visit = [&](const Json& o) {
        if (o.value("name", "") == "Player" && o.contains("components")) {
            for (const Json& c : o["components"]) {
                if (c["type"] == "RigidBody" || c["type"] == "CapsuleCollider") found.push_back(c);
            }
        }
        for (const Json& child : o.value("children", Json::array())) visit(child);
    };
    for (const Json& o : scene["objects"]) visit(o);
    return found;
}

class WallPush : public ::testing::Test {
protected:
    void Build(float scale) {
        AudioSystem::Of(w).SetOutput(std::make_unique<RecordingAudioOutput>());
        GameObject& ground = w.CreateObject("Ground");
        ground.tag = "Ground";
        // One unit thick and centred at -0.5, so its top is at y = 0. It reaches from z = -10 to
        // 90, past both ends of the 80 unit path.
        ground.transform().SetPosition({0, -0.5f, 40});
        ground.AddComponent<BoxCollider>()->size = {12, 1, 100};

        GameObject& pathObj = w.CreateObject("Path");
        auto* path = pathObj.AddComponent<SplinePath>();
        path->points = {{0, 0, 0}, {0, 0, 40}, {0, 0, 80}};

        GameObject& rig = w.CreateObject("PlayerPath");
        // The rig stays inactive while it is put together, so the follower and the player first
        // run with the path, the ground check and the spawn point already set.
        rig.SetActive(false);
        follower = rig.AddComponent<PathFollower>();
        follower->path = engine::Ref(path);
        follower->endRule = EndOfPath::Stop;
        // Held still at the start of the path until the runner has settled.
        follower->speed = 0;
        // The runner's body and capsule exactly as the game scene has them.
        Json runnerBody = GameRunnerBody();
        ASSERT_EQ(runnerBody.size(), 2u);
        Json playerJson = {
            {"name", "Player"},
            {"tag", "Player"},
            {"layer", PlayerLayers::kWallBreakerLayer},
            {"scale", {scale, scale, scale}},
            {"components", runnerBody},
            {"children", Json::array({{{"name", "GroundCheck"}, {"position", {0, 0.1f, 0}}}})}};
        GameObject* playerObj = Instantiate(w, Template("Player", "inline", playerJson), &rig.transform());
        ASSERT_NE(playerObj, nullptr);
        body = playerObj->GetComponent<RigidBody>();
        ASSERT_NE(body, nullptr);
        // A kinematic body is not moved by contacts, so with one the checks on the runner's place
        // would pass whatever the walls did.
        ASSERT_FALSE(body->isKinematic);
        player = playerObj->AddComponent<PlayerController>();
        player->GroundCheck = Ref<GameObject>(&playerObj->transform().Find("GroundCheck")->gameObject());
        GameObject& spawn = w.CreateObject("Spawn", &rig.transform());
        player->SpawnLevelPoints = {Ref<GameObject>(&spawn)};
        rig.SetActive(true);

        for (float z : kWallsAt) {
            Json j = {{"name", "Wall"},
                      {"position", {0, 0, z}},
                      {"components", Json::array({{{"type", "Wallparent"},
                                                   {"Breakablewall", "Level/BreakableWall"},
                                                   {"destructableBricks", "Level/BrokenWall"}}})}};
            ASSERT_NE(Instantiate(w, Template("Wall", "inline", j)), nullptr);
        }
        // Settle on the ground before the run starts.
        w.RunFrames(30);
        // The run begins only here, so what Lag() gives right after Build is the settled place
        // that later frames are measured against.
        follower->speed = kRunSpeed;
        player->gamestarted = true;
    }
    // The player's place under its follower along the track.
    float Lag() const { return player->transform().localPosition().z; }

    // Owns every object the pointers below refer to; they are borrowed and end with it.
    World w;
    PathFollower* follower = nullptr;
    RigidBody* body = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(WallPush, ABigRunnerBreaksEveryWallAndKeepsItsPlaceUnderTheFollower) {
    Build(2.5f);
    const float start = Lag();
    float worst = 0;
    // Past the last wall and the pieces' two seconds.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        w.Frame();
        // The largest shift seen in any frame is kept, because a shove that is later corrected
        // would not show in the final place. A passing shift may reach 0.25, a lasting one only
        // 0.05.
        worst = std::max(worst, std::abs(Lag() - start));
    }
    EXPECT_EQ(w.Find("Wall"), nullptr) << "every wall broke and went";
    EXPECT_FALSE(player->playerdead);
    EXPECT_NEAR(Lag(), start, 0.05f) << "pushed along the track by the walls";
    EXPECT_LT(worst, 0.25f);
    EXPECT_NEAR(player->transform().localPosition().x, 0, 0.05f);
    EXPECT_NEAR(player->transform().position().y, 0, 0.1f) << "still standing on the ground";
}

TEST_F(WallPush, ASmallRunnerDiesAtTheFirstWallWhichStays) {
    Build(1.0f);
    // Three seconds at speed 9 would cover 27 units: past the first wall at 20 but short of the
    // second at 32, so only the first can be what kills.
    w.RunFrames(60 * 3);
    EXPECT_TRUE(player->playerdead);
    // Death has to stop both movers: the follower that carries the runner along and the body that
    // physics could still push.
    EXPECT_EQ(follower->speed, 0);
    EXPECT_TRUE(body->isKinematic);
    GameObject* first = w.Find("Wall");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().childCount(), 1) << "the intact wall, never broken";
    const float z = player->transform().position().z;
    EXPECT_LT(z, kWallsAt[0]) << "stopped at the wall's face";
    EXPECT_GT(z, kWallsAt[0] - 2);
}

}  // namespace
