// The ending area as a layout leaves it: wherever the fight, the wall run or the hammer may stand, the
// ground a player sees is the layout's own track colour (sand after a sand track, grass after grass), not
// the game scene's one floor, and it lies flush with the floor that holds the runner up.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/LayoutRoutes.h"
#include "flow/LoadLevel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/fx/MeshRenderer.h"
#include "platform/scene/Resources.h"

using engine::Color;
using engine::Vec3;

namespace {

// The game scene's ending area: from the layouts' end (the paths fixture's) on, this wide about the paths'
// common end line.
constexpr float kArenaLength = 130;
constexpr float kArenaHalfWidth = 15;

bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
}

std::string Text(const Color& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// A box lying on the ground: its top within a hand's breadth under the walking height.
struct GroundBox {
    const engine::MeshRenderer* mesh;
    float top;
};

std::vector<GroundBox> GroundBoxes(const engine::World& world) {
    std::vector<GroundBox> out;
    std::vector<const engine::MeshRenderer*> meshes;
    for (engine::Transform* root : world.rootTransforms())
        for (const engine::MeshRenderer* m :
             root->gameObject().GetComponentsInChildren<engine::MeshRenderer>())
            meshes.push_back(m);
    for (const engine::MeshRenderer* m : meshes) {
        if (m->shape != engine::PrimitiveShape::Box || !m->sharedMaterial) continue;
        const float top = m->transform().TransformPoint({0, 0.5f, 0}).y;
        if (top > -0.1f && top < 0.01f) out.push_back({m, top});
    }
    return out;
}

// The ground box drawn on top at (x, z), if any.
const GroundBox* Visible(const std::vector<GroundBox>& boxes, float x, float z) {
    const GroundBox* best = nullptr;
    for (const GroundBox& b : boxes) {
        const Vec3 local = b.mesh->transform().InverseTransformPoint({x, b.top, z});
        if (std::abs(local.x) > 0.5f || std::abs(local.z) > 0.5f) continue;
        if (!best || b.top > best->top) best = &b;
    }
    return best;
}

class EndingGround : public ::testing::TestWithParam<std::string> {};

TEST_P(EndingGround, IsTheLayoutsTrackColourFlushWithTheFloor) {
    engine::World world;
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    world.Frame();
    auto* loader = world.FindObjectOfType<LoadLevel>();
    ASSERT_NE(loader, nullptr);
    // Only the layout under test: the one the loader chose for a fresh save goes.
    loader->DestroyLoaded();
    world.Frame();
    auto tmpl = world.resources().Load(GetParam());
    ASSERT_NE(tmpl, nullptr);
    engine::GameObject* root = engine::Instantiate(world, *tmpl);
    ASSERT_NE(root, nullptr);
    world.Frame();

    std::vector<Color> track;
    engine::GameObject* tiles = nullptr;
    for (engine::Transform* child : root->transform().children())
        if (child->gameObject().name == "Track") tiles = &child->gameObject();
    ASSERT_NE(tiles, nullptr);
    for (const engine::MeshRenderer* m : tiles->GetComponentsInChildren<engine::MeshRenderer>())
        if (m->sharedMaterial) track.push_back(m->sharedMaterial->color);
    ASSERT_FALSE(track.empty());

    const engine::GameObject* floor = world.FindByPath("Ending/ArenaFloor");
    ASSERT_NE(floor, nullptr);
    const float centre = floor->transform().position().x;
    const std::vector<GroundBox> boxes = GroundBoxes(world);
    const float layoutEnd = layout_test::ShippedRoutes().layoutEnd;
    ASSERT_GT(layoutEnd, 0);
    for (float z = layoutEnd + 1; z < layoutEnd + kArenaLength; z += 8) {
        for (float dx = -kArenaHalfWidth + 1; dx < kArenaHalfWidth; dx += 4) {
            const GroundBox* seen = Visible(boxes, centre + dx, z);
            const std::string where =
                GetParam() + " at x " + std::to_string(centre + dx) + " z " + std::to_string(z);
            ASSERT_NE(seen, nullptr) << where << ": no ground";
            EXPECT_NEAR(seen->top, 0.0f, 0.001f) << where << ": '" << seen->mesh->gameObject().name << "'";
            bool ofTrack = false;
            for (const Color& c : track) ofTrack = ofTrack || Near(c, seen->mesh->sharedMaterial->color);
            EXPECT_TRUE(ofTrack) << where << ": '" << seen->mesh->gameObject().name << "' is "
                                 << Text(seen->mesh->sharedMaterial->color) << ", unlike the track";
            if (HasFailure()) return;
        }
    }
}

std::vector<std::string> Layouts() {
    std::vector<std::string> names;
    for (int n = 1; n <= 20; ++n) names.push_back("NewLevelsMain/Level" + std::to_string(n));
    names.emplace_back("BonusLevel/Bonus_Level");
    return names;
}

INSTANTIATE_TEST_SUITE_P(Shipped, EndingGround, ::testing::ValuesIn(Layouts()), [](const auto& info) {
    std::string name = info.param.substr(info.param.find('/') + 1);
    for (char& c : name)
        if (c == '_') c = 'x';
    return name;
});

}  // namespace
