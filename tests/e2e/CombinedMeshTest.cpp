// The mesh combiner: a prop's enabled meshes merged by material when it starts, drawn by the renderer as
// its sources were.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/World.h"
#include "platform/fx/Material.h"
#include "platform/fx/MeshRenderer.h"
#include "platform/sdl/SceneExtract.h"
#include "props/MeshCombiner.h"

namespace {

using namespace engine;

void ExpectNear(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

constexpr Color kRed{0.9f, 0.2f, 0.2f, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.55f, 1};

// What the renderer is handed, in an order that does not depend on the objects' order.
std::vector<RenderInstance> Drawn(World& w) {
    RenderView view;
    ExtractScene(w, view);
    auto key = [](const RenderInstance& i) {
        return std::make_tuple(i.color.r, i.color.g, i.model[3].x, i.model[3].y, i.model[3].z);
    };
    std::sort(view.instances.begin(), view.instances.end(),
              [&](const RenderInstance& a, const RenderInstance& b) { return key(a) < key(b); });
    return view.instances;
}

struct CombineCase {
    const char* name;
    Color hub;
    // Where the merged meshes go: on the ride itself, or on this many "Combined mesh" children.
    int combinedChildren;
};

void PrintTo(const CombineCase& c, std::ostream* os) {
    *os << c.name;
}

// A turned, scaled ride whose own shape and nested parts are drawn, its hub in the case's colour and the
// rest red; one part's renderer is off and one part's object is inactive. Each renderer has a material of
// its own, equal ones included.
class CombinerTest : public ::testing::TestWithParam<CombineCase> {
protected:
    MeshRenderer* Part(GameObject& o, PrimitiveShape shape, Color colour) {
        auto* r = o.AddComponent<MeshRenderer>();
        r->shape = shape;
        auto m = std::make_shared<Material>();
        m->color = colour;
        r->SetMaterial(m);
        return r;
    }
    GameObject& Child(const char* name, Transform& parent, Vec3 at) {
        GameObject& o = w.CreateObject(name, &parent);
        o.transform().SetLocalPosition(at);
        return o;
    }
    void SetUp() override {
        ride.transform().SetPosition({1, 2, 3});
        ride.transform().SetEulerAngles({0, 30, 0});
        ride.transform().SetLocalScale({2, 2, 2});
        sources.push_back(Part(ride, PrimitiveShape::Cylinder, GetParam().hub));
        GameObject& arm = Child("Arm", ride.transform(), {1, 0, 0});
        arm.transform().SetLocalScale({2, 0.2f, 0.2f});
        arm.transform().SetLocalEulerAngles({0, 0, 20});
        sources.push_back(Part(arm, PrimitiveShape::Box, kRed));
        sources.push_back(Part(Child("Tip", arm.transform(), {0.5f, 0, 0}), PrimitiveShape::Sphere, kRed));
        off = Part(Child("Off", ride.transform(), {0, 1, 0}), PrimitiveShape::Box, kRed);
        off->SetEnabled(false);
        GameObject& hidden = Child("Hidden", ride.transform(), {0, -1, 0});
        hiddenRenderer = Part(hidden, PrimitiveShape::Box, kRed);
        hidden.SetActive(false);
    }

    World w;
    GameObject& ride = w.CreateObject("Ride");
    std::vector<MeshRenderer*> sources;
    MeshRenderer* off = nullptr;
    MeshRenderer* hiddenRenderer = nullptr;
};

TEST_P(CombinerTest, MergesTheEnabledMeshesByMaterialAndDrawsWhatTheyDrew) {
    const std::vector<RenderInstance> before = Drawn(w);
    ASSERT_EQ(before.size(), 3u);
    ride.AddComponent<MeshCombiner>();
    w.Frame();

    for (MeshRenderer* r : sources) EXPECT_FALSE(r->enabled()) << r->gameObject().name;
    EXPECT_FALSE(off->enabled());
    // An inactive part is not merged: it keeps its own renderer for when it is switched on.
    EXPECT_TRUE(hiddenRenderer->enabled());

    std::vector<MeshRenderer*> merged;
    int combinedChildren = 0;
    for (Transform* c : ride.transform().children()) {
        if (c->gameObject().name != "Combined mesh") continue;
        ++combinedChildren;
        merged.push_back(c->gameObject().GetComponent<MeshRenderer>());
    }
    if (GetParam().combinedChildren == 0) {
        auto own = ride.GetComponents<MeshRenderer>();
        ASSERT_EQ(own.size(), 2u);
        merged.push_back(own.back());
    }
    EXPECT_EQ(combinedChildren, GetParam().combinedChildren);
    size_t pieces = 0;
    for (MeshRenderer* m : merged) {
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->isActiveAndEnabled());
        pieces += m->pieces.size();
    }
    EXPECT_EQ(pieces, 3u);

    const std::vector<RenderInstance> after = Drawn(w);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after[i].shape, before[i].shape);
        EXPECT_EQ(after[i].color, before[i].color);
        for (int col = 0; col < 4; ++col) ExpectNear(Vec3(after[i].model[col]), Vec3(before[i].model[col]));
    }
}

INSTANTIATE_TEST_SUITE_P(Materials, CombinerTest,
                         ::testing::Values(CombineCase{"OneMaterial", kRed, 0}, CombineCase{"TwoMaterials", kGrey, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
