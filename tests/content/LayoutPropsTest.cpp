// The props the shipped layouts place beside their tracks: every prop template stands in some layout, no
// solid part of one reaches the track, and the working ones do their thing where they stand, in the layout's
// own world: the lift carries its rider up and lets it drift down again, the box falls off its shelf once
// the runner passes, the dragon breathes fire through its hooks, the fountain throws the pool's coins, the
// roundabout turns its merged top and its cars keep under their arms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/LayoutRoutes.h"
#include "platform/core/World.h"
#include "platform/fx/MeshRenderer.h"
#include "platform/path/SplinePath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneLoader.h"
#include "props/CoinFountain.h"
#include "props/Pool.h"
#include "props/SwitchMoveCorridor1.h"
#include "props/SwitchMoveCorridor2.h"
#include "tutorial/TutorialsSeen.h"

using engine::GameObject;
using engine::Json;
using engine::Vec3;
using engine::World;

namespace {

constexpr int kLayouts = 20;
// Half the track's width: the ground tiles, and the kerbs just outside them.
constexpr float kTrackHalfWidth = 6.0f;
// The runner's cruising speed along the path, metres per second.
constexpr float kRunnerSpeed = 8.0f;

std::string LayoutPath(int n) {
    return "NewLevelsMain/Level" + std::to_string(n);
}

// One layout created in a world of its own, with its path to measure against.
class PlacedLayout {
public:
    explicit PlacedLayout(int number) : file(LayoutPath(number)) {
        // The runner passes tutorial zones on its way, whose popups would stop the clock.
        tutorial_test::MarkTutorialsSeen(world.prefs());
        std::string why;
        auto tmpl = world.resources().Lookup(file, why);
        if (!tmpl) {
            ADD_FAILURE() << file << ": " << why;
            return;
        }
        root = engine::Instantiate(world, *tmpl);
        path = world.CreateObject("Route").AddComponent<engine::SplinePath>();
        path->SetPoints(layout_test::ShippedRoutes().byTag[tmpl->tag()].points);
    }

    // How far to the right of the path a world point lies.
    float Side(Vec3 p) const {
        float d = path->ClosestDistanceAlongPath(p);
        Vec3 at = path->PointAtDistance(d, engine::EndOfPath::Stop);
        Vec3 dir = path->DirectionAtDistance(d, engine::EndOfPath::Stop);
        Vec3 right = glm::normalize(Vec3(dir.z, 0, -dir.x));
        Vec3 off = p - at;
        return glm::dot(Vec3(off.x, 0, off.z), right);
    }

    // The layout's props of one kind, in the order placed.
    std::vector<GameObject*> Props(const std::string& name) const {
        std::vector<GameObject*> out;
        engine::Transform* props = root ? root->transform().Find("Props") : nullptr;
        for (int i = 0; props && i < props->childCount(); ++i) {
            GameObject& o = props->GetChild(i)->gameObject();
            if (o.name == name) out.push_back(&o);
        }
        return out;
    }

    // A stand-in runner at the path's distance `d`, tagged and shaped like the game's.
    GameObject& Runner(float d) {
        GameObject& r = world.CreateObject("Player");
        r.tag = "Player";
        auto* capsule = r.AddComponent<engine::CapsuleCollider>();
        capsule->center = Vec3(0, 1, 0);
        capsule->height = 2.0f;
        auto* body = r.AddComponent<engine::RigidBody>();
        body->useGravity = false;
        r.transform().SetPosition(path->PointAtDistance(d, engine::EndOfPath::Stop));
        return r;
    }

    // Runs `seconds` of frames, the runner (if any) kept on the path from distance `from` at cruising speed;
    // `each` looks at every frame.
    void Run(float seconds, GameObject* runner, float from, const std::function<void()>& each = {}) {
        const int frames = static_cast<int>(seconds * 60);
        for (int f = 0; f < frames; ++f) {
            if (runner) {
                float d = from + kRunnerSpeed * static_cast<float>(f) / 60.0f;
                runner->transform().SetPosition(path->PointAtDistance(d, engine::EndOfPath::Stop));
                // Moving, as the game's runner is: a body at rest sleeps and meets no trigger.
                if (auto* body = runner->GetComponent<engine::RigidBody>())
                    body->SetVelocity(path->DirectionAtDistance(d, engine::EndOfPath::Stop) * kRunnerSpeed);
            }
            world.Frame(1.0f / 60);
            if (each) each();
        }
    }

    World world;
    std::string file;
    GameObject* root = nullptr;
    engine::SplinePath* path = nullptr;
};

// The distance along the path of a prop's cue (the trigger it wakes by).
float CueDistance(PlacedLayout& lay, GameObject& prop) {
    engine::Transform* cue = prop.transform().Find("Cue");
    if (!cue) {
        ADD_FAILURE() << lay.file << ": '" << prop.name << "' has no cue";
        return 0;
    }
    return lay.path->ClosestDistanceAlongPath(cue->position());
}

// The corners of a box collider in the world, or a sphere's extremes across.
std::vector<Vec3> Extremes(const engine::Collider& c) {
    const engine::Transform& t = c.transform();
    std::vector<Vec3> out;
    if (auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) {
        Vec3 h = box->size.get() * 0.5f;
        for (int k = 0; k < 8; ++k) {
            Vec3 corner{k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z};
            out.push_back(t.TransformPoint(box->center.get() + corner));
        }
        return out;
    }
    Vec3 s = glm::abs(t.lossyScale());
    float r = std::max({s.x, s.y, s.z}) * (dynamic_cast<const engine::SphereCollider*>(&c)
                                               ? static_cast<const engine::SphereCollider&>(c).radius.get()
                                               : 1.0f);
    Vec3 at = t.TransformPoint(c.center.get());
    for (Vec3 d : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) out.push_back(at + d * r);
    return out;
}

// The solid parts of a prop whose extremes come within the track.
std::vector<std::string> SolidOnTrack(const PlacedLayout& lay, GameObject& prop) {
    std::vector<std::string> out;
    for (engine::Collider* c : prop.GetComponentsInChildren<engine::Collider>(true)) {
        if (c->isTrigger) continue;
        for (Vec3 p : Extremes(*c)) {
            if (std::abs(lay.Side(p)) < kTrackHalfWidth) {
                out.push_back(c->gameObject().name + " at side " + std::to_string(lay.Side(p)));
                break;
            }
        }
    }
    return out;
}

// Every template path a layout's JSON reaches: template references and the template fields of its
// components, followed into the templates themselves.
void Reached(World& w, const Json& j, std::set<std::string>& seen) {
    auto follow = [&](const std::string& path) {
        if (!seen.insert(path).second) return;
        std::string why;
        if (auto t = w.resources().Lookup(path, why)) Reached(w, t->json(), seen);
    };
    if (j.is_object()) {
        if (j.contains("template") && j["template"].is_string()) follow(j["template"].get<std::string>());
        for (const char* field : {"pooledobject", "destructableBricks"}) {
            if (!j.contains(field)) continue;
            if (j[field].is_string()) follow(j[field].get<std::string>());
            if (j[field].is_array())
                for (const Json& p : j[field])
                    if (p.is_string()) follow(p.get<std::string>());
        }
        for (auto& [key, value] : j.items()) Reached(w, value, seen);
    } else if (j.is_array()) {
        for (const Json& v : j) Reached(w, v, seen);
    }
}

// --- Where the props stand -----------------------------------------------------------------------------

TEST(LayoutPropsTest, EveryPropTemplateStandsInSomeLayout) {
    World w;
    std::set<std::string> reached;
    for (int n = 1; n <= kLayouts; ++n) {
        std::string why;
        auto t = w.resources().Lookup(LayoutPath(n), why);
        ASSERT_TRUE(t) << why;
        Reached(w, t->json(), reached);
    }
    const auto folder = w.resources().FileFor("Props/LEDChain").parent_path();
    int templates = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().stem().string();
        // The bare pair of switches takes the scene's runner off its path; the layouts use the pair only in
        // the lift, which rides its own rider.
        if (name == "CorridorSwitches") continue;
        ++templates;
        EXPECT_TRUE(reached.count("Props/" + name)) << "Props/" << name << " stands in no layout";
    }
    EXPECT_GT(templates, 0) << "no prop templates in " << folder;
}

class LayoutPropsClearTest : public ::testing::TestWithParam<int> {};

TEST_P(LayoutPropsClearTest, NoSolidPartOfAPropReachesTheTrack) {
    PlacedLayout lay(GetParam());
    ASSERT_NE(lay.root, nullptr);
    engine::Transform* props = lay.root->transform().Find("Props");
    if (!props) GTEST_SKIP() << lay.file << " places no props";
    for (int i = 0; i < props->childCount(); ++i) {
        GameObject& prop = props->GetChild(i)->gameObject();
        for (const std::string& s : SolidOnTrack(lay, prop))
            ADD_FAILURE() << lay.file << ": prop '" << prop.name << "' has " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutPropsClearTest, ::testing::Range(1, kLayouts + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// --- The working props, where they stand ---------------------------------------------------------------

struct Placement {
    int layout;
    const char* prop;
};

std::string PlacementName(const ::testing::TestParamInfo<Placement>& info) {
    return std::string(info.param.prop) + "InLevel" + std::to_string(info.param.layout);
}

class LiftTest : public ::testing::TestWithParam<Placement> {};

// The lift's floor goes up and down between its two places, carrying the rider up, which never reaches the
// ground or leaves the shaft; the switches answer to the rider, not to the runner; the floor stays off the
// track at both places.
TEST_P(LiftTest, CarriesItsRiderUpAndDownBesideTheTrack) {
    PlacedLayout lay(GetParam().layout);
    auto lifts = lay.Props(GetParam().prop);
    ASSERT_FALSE(lifts.empty()) << lay.file << " has no " << GetParam().prop;
    GameObject& lift = *lifts.front();
    engine::Transform* corridor = lift.transform().Find("Frame/Corridor");
    engine::Transform* rider = lift.transform().Find("Rider");
    ASSERT_NE(corridor, nullptr);
    ASSERT_NE(rider, nullptr);
    auto* first = lift.transform().Find("Frame/Switch1")->gameObject().GetComponent<SwitchMoveCorridor1>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->player.get(), &rider->gameObject());

    const Vec3 base = lift.transform().position();
    const Vec3 low = corridor->position();
    float highest = low.y, riderLowest = 1e9f, riderOff = 0;
    int rises = 0;
    bool up = false;
    std::vector<std::string> onTrack;
    lay.Run(8.0f, nullptr, 0, [&] {
        Vec3 c = corridor->position();
        highest = std::max(highest, c.y);
        const bool nowUp = c.y > low.y + 1.0f;
        if (nowUp && !up) {
            ++rises;
            for (const std::string& s : SolidOnTrack(lay, lift)) onTrack.push_back("up: " + s);
        }
        up = nowUp;
        // The floor comes straight up: it stays over the spot it left.
        EXPECT_LT(std::hypot(c.x - low.x, c.z - low.z), 0.01f);
        Vec3 r = rider->position();
        riderLowest = std::min(riderLowest, r.y - base.y);
        riderOff = std::max(riderOff, std::hypot(r.x - low.x, r.z - low.z));
    });
    EXPECT_GE(rises, 3) << "the floor went up " << rises << " times in 8 s";
    EXPECT_GT(highest - low.y, 4.0f);
    // Above the lowered floor's top, with room to spare.
    EXPECT_GT(riderLowest, 1.5f);
    EXPECT_LT(riderOff, 0.1f);
    EXPECT_TRUE(onTrack.empty()) << onTrack.front();
    for (const std::string& s : SolidOnTrack(lay, lift)) ADD_FAILURE() << s;
}

INSTANTIATE_TEST_SUITE_P(Placed, LiftTest,
                         ::testing::Values(Placement{3, "CorridorLift"}, Placement{8, "CorridorLift"},
                                           Placement{13, "CorridorLift"}, Placement{19, "CorridorLift"}),
                         PlacementName);

class PushedBoxTest : public ::testing::TestWithParam<Placement> {};

// The box stays on its shelf until the runner passes the cue; then the pusher knocks it off, it falls
// while the runner is still on its way past, and it lands beside the track.
TEST_P(PushedBoxTest, FallsOffItsShelfAsTheRunnerComesAndLandsBesideTheTrack) {
    PlacedLayout lay(GetParam().layout);
    auto boxes = lay.Props(GetParam().prop);
    ASSERT_FALSE(boxes.empty()) << lay.file << " has no " << GetParam().prop;
    GameObject& placed = *boxes.front();
    engine::Transform* box = placed.transform().Find("PushedBox/ZigZagBox");
    ASSERT_NE(box, nullptr);
    const float shelf = box->position().y;
    const float cue = CueDistance(lay, placed);
    const float at = lay.path->ClosestDistanceAlongPath(box->position());
    GameObject& runner = lay.Runner(cue - 30);

    // Waiting on the menu, or running up to the cue, the box stays.
    lay.Run(3.0f, nullptr, 0);
    EXPECT_NEAR(box->position().y, shelf, 0.01f);
    lay.Run(2.0f, &runner, cue - 16);
    EXPECT_NEAR(box->position().y, shelf, 0.01f);

    // From the cue the runner takes this long to draw level with the box.
    const float toBox = (at - cue) / kRunnerSpeed;
    float fellAt = -1;
    float t = 0;
    lay.Run(toBox + 3.0f, &runner, cue, [&] {
        t += 1.0f / 60;
        if (fellAt < 0 && box->position().y < shelf - 1.0f) fellAt = t;
    });
    ASSERT_GE(fellAt, 0) << "the box never fell";
    EXPECT_LT(fellAt, toBox) << "the box fell after the runner had passed it";
    EXPECT_LT(box->position().y, 1.0f);
    EXPECT_GT(std::abs(lay.Side(box->position())), kTrackHalfWidth + 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Placed, PushedBoxTest,
                         ::testing::Values(Placement{4, "PushedBox"}, Placement{7, "PushedBox"},
                                           Placement{14, "PushedBox"}, Placement{18, "PushedBox"}),
                         PlacementName);

// Stands beside a dragon and hears its hooks: the operations the breath clip calls on its object.
class FireHookSpy : public engine::Component {
public:
    void StartEvent() { calls.push_back("out"); }
    void EditDescription() { calls.push_back("in"); }
    std::vector<std::string> calls;
};

}  // namespace

GOBBLE_REGISTER(FireHookSpy) {
    GOBBLE_OP(StartEvent);
    GOBBLE_OP(EditDescription);
}
GOBBLE_REGISTER_AT_LOAD(FireHookSpy);

namespace {

class DragonTest : public ::testing::TestWithParam<Placement> {};

// Asleep until the runner passes the cue; then every breath calls the fire-out hook as the flame shows and
// the fire-in hook as it goes, and the flame stays off the track.
TEST_P(DragonTest, BreathesFireThroughItsHooksOnceTheRunnerComes) {
    PlacedLayout lay(GetParam().layout);
    auto dragons = lay.Props(GetParam().prop);
    ASSERT_FALSE(dragons.empty()) << lay.file << " has no " << GetParam().prop;
    GameObject& placed = *dragons.front();
    engine::Transform* dragon = placed.transform().Find("DragonFire");
    ASSERT_NE(dragon, nullptr);
    engine::Transform* flame = dragon->Find("Neck/Head/Flame");
    ASSERT_NE(flame, nullptr);
    auto* spy = dragon->gameObject().AddComponent<FireHookSpy>();
    const float cue = CueDistance(lay, placed);
    GameObject& runner = lay.Runner(cue - 20);

    bool flamed = false;
    auto watch = [&] { flamed = flamed || flame->gameObject().activeInHierarchy(); };
    lay.Run(2.0f, &runner, cue - 16, watch);
    EXPECT_FALSE(flamed);
    EXPECT_TRUE(spy->calls.empty());

    std::vector<std::string> flameOnTrack;
    std::vector<std::string> seen;
    lay.Run(7.0f, &runner, cue, [&] {
        const bool lit = flame->gameObject().activeInHierarchy();
        // Each hook is called in the frame the flame comes out or goes back.
        if (lit != flamed) seen.push_back(lit ? "out" : "in");
        flamed = lit;
        if (!lit) return;
        for (engine::Transform* part : {flame->Find("Core"), flame->Find("Outer")}) {
            // The far end of the flame's ellipsoid.
            const float side = lay.Side(part->TransformPoint({0, 0, 0.5f}));
            if (std::abs(side) < kTrackHalfWidth) flameOnTrack.push_back(std::to_string(side));
        }
    });
    ASSERT_GE(seen.size(), 4u) << "fewer than two breaths in 7 s";
    EXPECT_EQ(spy->calls, seen);
    EXPECT_TRUE(flameOnTrack.empty()) << "the flame reaches the track at side " << flameOnTrack.front();
}

INSTANTIATE_TEST_SUITE_P(Placed, DragonTest,
                         ::testing::Values(Placement{5, "DragonFire"}, Placement{9, "DragonFire"},
                                           Placement{10, "DragonFire"}, Placement{15, "DragonFire"},
                                           Placement{20, "DragonFire"}),
                         PlacementName);

class FountainTest : public ::testing::TestWithParam<Placement> {};

// The fountain shows the pool's coins a few at a time, each thrown up from the spout and back in the pool
// once down; the pool needs no more coins than are in the air at once, and none flies over the track.
TEST_P(FountainTest, ThrowsThePoolsCoinsAndTakesThemBack) {
    PlacedLayout lay(GetParam().layout);
    auto fountains = lay.Props(GetParam().prop);
    ASSERT_FALSE(fountains.empty()) << lay.file << " has no " << GetParam().prop;
    GameObject& placed = *fountains.front();
    auto* fountain = placed.GetComponent<CoinFountain>();
    auto* pool = placed.GetComponentInChildren<Pool>();
    ASSERT_NE(fountain, nullptr);
    ASSERT_NE(pool, nullptr);
    const Vec3 spout = placed.transform().position() + Vec3(0, fountain->spoutHeight, 0);

    size_t mostShown = 0;
    int throws = 0;
    float highest = 0;
    std::set<GameObject*> wasShown;
    std::vector<std::string> onTrack;
    lay.Run(6.0f, nullptr, 0, [&] {
        size_t shown = 0;
        std::set<GameObject*> nowShown;
        for (const auto& c : pool->pooled()) {
            if (!c || !c->activeSelf()) continue;
            ++shown;
            nowShown.insert(c.get());
            if (!wasShown.count(c.get())) ++throws;
            Vec3 p = c->transform().position();
            highest = std::max(highest, p.y - spout.y);
            if (std::abs(lay.Side(p)) < kTrackHalfWidth) onTrack.push_back(std::to_string(lay.Side(p)));
        }
        wasShown = std::move(nowShown);
        mostShown = std::max(mostShown, shown);
        EXPECT_EQ(shown, fountain->inFlight());
    });
    EXPECT_GE(mostShown, 2u);
    EXPECT_GT(highest, 1.0f) << "the coins never rose from the spout";
    // The coins come back and fly again: more throws than coins, from a pool that never had to grow.
    EXPECT_GT(throws, static_cast<int>(pool->pooled().size()));
    EXPECT_EQ(pool->pooled().size(), std::max<size_t>(mostShown, static_cast<size_t>(pool->maxpool)));
    EXPECT_TRUE(onTrack.empty()) << "a coin flew over the track at side " << onTrack.front();
}

INSTANTIATE_TEST_SUITE_P(Placed, FountainTest,
                         ::testing::Values(Placement{2, "CoinFountain"}, Placement{6, "CoinFountain"},
                                           Placement{11, "CoinFountain"}, Placement{17, "CoinFountain"}),
                         PlacementName);

class CarouselTest : public ::testing::TestWithParam<Placement> {};

// The top turns on its own and is drawn as one merged mesh per colour; each car, a collider object of its
// own, keeps its place under its arm all the way round and never swings onto the track.
TEST_P(CarouselTest, TurnsItsMergedTopWithTheCarsKeepingUnderTheirArms) {
    PlacedLayout lay(GetParam().layout);
    auto rides = lay.Props(GetParam().prop);
    ASSERT_FALSE(rides.empty()) << lay.file << " has no " << GetParam().prop;
    GameObject& ride = *rides.front();
    engine::Transform* top = ride.transform().Find("Top");
    engine::Transform* cars = ride.transform().Find("Cars");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(cars, nullptr);
    ASSERT_GT(cars->childCount(), 0);
    lay.world.Frame(1.0f / 60);

    std::vector<Vec3> underArm, startAt;
    for (int i = 0; i < cars->childCount(); ++i) {
        underArm.push_back(top->InverseTransformPoint(cars->GetChild(i)->position()));
        startAt.push_back(cars->GetChild(i)->position());
    }
    const engine::Quat startTurn = top->rotation();
    std::vector<std::string> onTrack;
    float drift = 0;
    int frame = 0;
    lay.Run(4.0f, nullptr, 0, [&] {
        for (int i = 0; i < cars->childCount(); ++i)
            drift = std::max(drift, glm::length(top->InverseTransformPoint(cars->GetChild(i)->position()) -
                                                underArm[static_cast<size_t>(i)]));
        if (++frame % 10 == 0)
            for (const std::string& s : SolidOnTrack(lay, ride)) onTrack.push_back(s);
    });
    // About 40 degrees a second.
    EXPECT_GT(engine::math::Angle(startTurn, top->rotation()), 120.0f);
    EXPECT_LT(drift, 0.01f);
    EXPECT_GT(glm::length(cars->GetChild(0)->position() - startAt[0]), 2.0f);
    EXPECT_TRUE(onTrack.empty()) << onTrack.front();

    // Grey and red: two merged meshes on children of the top, and none of its parts drawn on its own.
    int merged = 0;
    for (engine::MeshRenderer* r : top->gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!r->enabled()) continue;
        EXPECT_EQ(r->gameObject().name, "Combined mesh");
        EXPECT_FALSE(r->pieces.empty());
        ++merged;
    }
    EXPECT_EQ(merged, 2);
}

INSTANTIATE_TEST_SUITE_P(Placed, CarouselTest,
                         ::testing::Values(Placement{6, "Carousel"}, Placement{12, "Carousel"}), PlacementName);

}  // namespace
