// The level layouts and the bonus level as shipped: each loads through the resource store, runs on the
// path its tag names, lays unbroken ground from the start to the ending area (but for the holes beside the
// runner's line), sets the fruit before the first fruit, and keeps its run on the track. The checker is also
// run on small broken layouts, to show it names the file and the object at fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/LayoutRoutes.h"
#include "flow/LoadLevel.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/path/SplinePath.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneLoader.h"
#include "player/PlayerController.h"
#include "player/PlayerNames.h"

using engine::Json;
using engine::Vec3;

namespace {

// The widest runner's capsule radius: the ground under the revive line must stay whole at least this far
// either side of it.
constexpr float kReviveClearance = 1.0f;
// How far from its "Hole" collider the gap it marks may reach.
constexpr float kHoleReach = 3.2f;
// The runner's reach either side of the path: the clamps and a capsule radius.
constexpr float kRunnerReach = 4.5f;
constexpr float kStep = 0.5f;
// The world x values where sword soldiers turn: one standing outside them walks off at once.
constexpr float kSoldierLeft = -1.2f;
constexpr float kSoldierRight = 3.0f;

using layout_test::Route;
using layout_test::Routes;
using layout_test::ShippedRoutes;

std::set<std::string> FruitTags() {
    std::set<std::string> tags{std::string(PlayerTags::kGoat)};
    for (int k = 0; k <= static_cast<int>(PlayerController::PlayerCollect::WaterMelon); ++k) {
        tags.insert(PlayerController::CollectName(static_cast<PlayerController::PlayerCollect>(k)));
    }
    return tags;
}

std::set<std::string> ChangerTags() {
    std::set<std::string> tags;
    for (const std::string& f : FruitTags()) {
        if (f != PlayerTags::kGoat) tags.insert(f + "_Changer");
    }
    return tags;
}

// A world box: a ground tile's collider.
struct Box {
    Vec3 center;
    engine::Quat rotation;
    Vec3 half;
    bool Contains(Vec3 p) const {
        Vec3 local = glm::inverse(rotation) * (p - center);
        return std::abs(local.x) <= half.x + 1e-3f && std::abs(local.y) <= half.y + 1e-3f &&
               std::abs(local.z) <= half.z + 1e-3f;
    }
};

struct Placed {
    std::string name;
    Vec3 position;
};

// Checks one layout template; every problem names the file and, where one is at fault, the object.
class LayoutChecker {
public:
    LayoutChecker(engine::World& world, const Routes& routes) : world_(world), routes_(routes) {}

    std::vector<std::string> Check(const std::string& resource) {
        problems_.clear();
        std::string why;
        auto tmpl = world_.resources().Lookup(resource, why);
        file_ = world_.resources().FileFor(resource).filename().string();
        if (!tmpl) {
            Problem("does not load as a template: " + why);
            return problems_;
        }
        file_ = tmpl->file();
        auto route = routes_.byTag.find(tmpl->tag());
        if (route == routes_.byTag.end()) {
            Problem("root '" + tmpl->name() + "' has tag '" + tmpl->tag() + "', which names no path");
            return problems_;
        }
        CheckTemplateRefs(tmpl->json());

        engine::CaptureLogSink log;
        engine::GameObject* root = engine::Instantiate(world_, *tmpl);
        for (const std::string& e : log.Texts(engine::LogLevel::Error)) Problem("loading: " + e);
        if (!root) return problems_;

        engine::GameObject& pathObject = world_.CreateObject("Route:" + resource);
        path_ = pathObject.AddComponent<engine::SplinePath>();
        path_->SetPoints(route->second.points);

        Walk(tmpl->json(), root->transform(), Group::Route);
        CheckGround();
        CheckFruitOrder();
        world_.Destroy(root);
        world_.Destroy(&pathObject);
        world_.Frame();
        return problems_;
    }

private:
    void Problem(const std::string& what) { problems_.push_back(file_ + ": " + what); }
    void Problem(const std::string& object, const std::string& what) {
        Problem("object '" + object + "' " + what);
    }

    void CheckTemplateRefs(const Json& j) {
        if (j.contains("template") && j["template"].is_string()) {
            std::string why;
            std::string path = j["template"].get<std::string>();
            if (!world_.resources().Lookup(path, why)) {
                Problem(j.value("name", std::string("?")), "uses template '" + path + "': " + why);
            }
        }
        if (j.contains("children") && j["children"].is_array()) {
            for (const Json& c : j["children"]) CheckTemplateRefs(c);
        }
    }

    // Where a world point lies against the route: its distance along it and how far it is to the side.
    struct OnRoute {
        float distance;
        float side;
    };
    OnRoute Locate(Vec3 p) const {
        float d = path_->ClosestDistanceAlongPath(p);
        Vec3 at = path_->PointAtDistance(d, engine::EndOfPath::Stop);
        Vec3 dir = path_->DirectionAtDistance(d, engine::EndOfPath::Stop);
        Vec3 right = glm::normalize(Vec3(dir.z, 0, -dir.x));
        Vec3 off = p - at;
        off.y = 0;
        return {d, glm::dot(off, right)};
    }

    // The layout's JSON beside its copy: an object that is a template reference is checked by its root
    // only, since its parts are the obstacle's own business.
    enum class Group { Route, Scenery, Props, WallRun };

    void Walk(const Json& j, engine::Transform& t, Group group) {
        engine::GameObject& o = t.gameObject();
        const bool reference = j.contains("template");
        const bool hasParts = !o.components().empty() || reference;
        if (group == Group::Props) {
            // A prop may be solid, so it must stand clear of the track the runner can reach.
            if (t.parent() && t.parent()->gameObject().name == "Props" &&
                std::abs(Locate(o.transform().position()).side) <= routes_.trackWidth / 2)
                Problem(o.name, "is a prop on the track");
        } else if (group == Group::Scenery) {
            if (!o.GetComponents<engine::Collider>().empty()) Problem(o.name, "is scenery with a collider");
        } else if (hasParts) {
            Visit(o, group);
        }
        if (reference || !j.contains("children")) return;
        const Json& children = j["children"];
        for (size_t i = 0; i < children.size(); ++i) {
            engine::Transform* child = t.GetChild(static_cast<int>(i));
            if (!child) {
                Problem(o.name, "lost a child in the copy");
                return;
            }
            Group childGroup = group;
            if (t.parent() == nullptr && child->gameObject().name == "Scenery") childGroup = Group::Scenery;
            if (t.parent() == nullptr && child->gameObject().name == "Props") childGroup = Group::Props;
            if (t.parent() == nullptr && child->gameObject().name == "WallRun") childGroup = Group::WallRun;
            Walk(children[i], *child, childGroup);
        }
    }

    void Visit(engine::GameObject& o, Group group) {
        const Vec3 p = o.transform().position();
        const std::string& tag = o.tag;
        if (tag == PlayerTags::kGround) {
            if (auto* box = o.GetComponent<engine::BoxCollider>()) {
                Vec3 scale = o.transform().lossyScale();
                Vec3 size = box->size.get() * scale;
                ground_.push_back({o.transform().TransformPoint(box->center.get()), o.transform().rotation(),
                                   glm::abs(size) * 0.5f});
            }
            return;
        }
        OnRoute at = Locate(p);
        // The wall run leaves the path on a straight line of its own, checked on its own.
        if (group != Group::WallRun && std::abs(at.side) > routes_.trackWidth / 2 + 1e-3f) {
            Problem(o.name, "sits " + std::to_string(at.side) + " m beside the path, off the track");
        }
        if (p.z > routes_.layoutEnd + 0.5f) Problem(o.name, "reaches into the ending area");
        if (tag == PlayerTags::kHole) holes_.push_back({o.name, p});
        if (tag == PlayerTags::kSwordSoldier) {
            if (p.x < kSoldierLeft || p.x > kSoldierRight)
                Problem(o.name, "stands outside the soldiers' band");
            if (o.transform().forward().z >= 0) Problem(o.name, "faces away from the runner");
        }
        const bool collectable = o.layer.get() == PlayerLayers::kCollectablesLayer;
        if (fruitTags_.count(tag) && !collectable)
            Problem(o.name, "is fruit '" + tag + "' off the Collectables layer");
        if (collectable && !fruitTags_.count(tag))
            Problem(o.name, "is on Collectables with tag '" + tag + "', no fruit kind");
        if (collectable && fruitTags_.count(tag)) fruit_.push_back({o.name, at.distance});
        if (tag.size() > 8 && tag.ends_with("_Changer")) {
            if (!changerTags_.count(tag)) Problem(o.name, "has tag '" + tag + "', no fruit's changer");
            if (o.layer.get() != PlayerLayers::kFruitsColorLayer)
                Problem(o.name, "is a changer off the FruitsColor layer");
            changers_.push_back({o.name, at.distance});
        }
    }

    bool OnGround(Vec3 p) const {
        return std::any_of(ground_.begin(), ground_.end(), [&](const Box& b) { return b.Contains(p); });
    }

    const Placed* HoleNear(Vec3 p) const {
        for (const Placed& h : holes_) {
            Vec3 d = p - h.position;
            if (std::hypot(d.x, d.z) <= kHoleReach) return &h;
        }
        return nullptr;
    }

    // Every point the runner can stand on, from the start to where the path reaches the ending area, is on
    // a ground tile's top, except inside a hole's gap, which keeps clear of the revive line. Each fault is
    // named once, at the first place it shows.
    void CheckGround() {
        bool bare = false;
        std::set<const Placed*> opened, acrossLine;
        const float length = path_->length();
        for (float d = 0; d <= length; d += kStep) {
            Vec3 at = path_->PointAtDistance(d, engine::EndOfPath::Stop);
            if (at.z > routes_.layoutEnd) break;
            Vec3 dir = path_->DirectionAtDistance(d, engine::EndOfPath::Stop);
            Vec3 right = glm::normalize(Vec3(dir.z, 0, -dir.x));
            for (float s = -kRunnerReach; s <= kRunnerReach + 1e-3f; s += kStep) {
                Vec3 p = at + right * s;
                p.y = -0.05f;
                if (OnGround(p)) continue;
                const Placed* hole = HoleNear(p);
                const std::string where =
                    "at " + std::to_string(d) + " m along the path, " + std::to_string(s) + " m aside";
                if (hole) opened.insert(hole);
                if (hole && std::abs(s) <= kReviveClearance && acrossLine.insert(hole).second) {
                    Problem(hole->name, "opens a gap under the revive line " + where);
                } else if (!hole && !bare) {
                    bare = true;
                    Problem("has no ground " + where);
                }
            }
        }
        for (const Placed& h : holes_) {
            if (!opened.count(&h)) Problem(h.name, "is a hole with ground under it");
        }
    }

    void CheckFruitOrder() {
        if (fruit_.empty()) {
            Problem("has no fruit");
            return;
        }
        auto first = std::min_element(fruit_.begin(), fruit_.end(),
                                      [](const auto& a, const auto& b) { return a.second < b.second; });
        float changer = 1e9f;
        for (const auto& c : changers_) changer = std::min(changer, c.second);
        if (changer >= first->second) Problem(first->first, "is fruit met before any changer");
    }

    engine::World& world_;
    const Routes& routes_;
    const std::set<std::string> fruitTags_ = FruitTags();
    const std::set<std::string> changerTags_ = ChangerTags();
    std::string file_;
    engine::SplinePath* path_ = nullptr;
    std::vector<std::string> problems_;
    std::vector<Box> ground_;
    std::vector<Placed> holes_;
    std::vector<std::pair<std::string, float>> fruit_;
    std::vector<std::pair<std::string, float>> changers_;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// --- The shipped layouts ----------------------------------------------------------------------------------

std::vector<std::string> ShippedLayouts() {
    std::vector<std::string> names;
    for (int n = 1; n <= 20; ++n) names.push_back("NewLevelsMain/Level" + std::to_string(n));
    names.push_back("BonusLevel/Bonus_Level");
    return names;
}

class ShippedLayoutTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedLayoutTest, LoadsAndRunsOnItsPath) {
    engine::World world;
    const std::string& resource = GetParam();
    // The first layout is written with the scene's loader; until it is in this tree it is checked when
    // present.
    if (resource == "NewLevelsMain/Level1" && !std::filesystem::exists(world.resources().FileFor(resource))) {
        GTEST_SKIP() << "no first layout in this tree";
    }
    const Routes routes = ShippedRoutes();
    LayoutChecker checker(world, routes);
    std::vector<std::string> problems = checker.Check(resource);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ShippedLayoutTest, ::testing::ValuesIn(ShippedLayouts()),
                         [](const auto& info) {
                             std::string name = info.param.substr(info.param.find('/') + 1);
                             return name;
                         });

TEST(LayoutSetTest, TheLayoutsUseAllThreePathsAndTheBonusLevelTheMiddleOne) {
    engine::World world;
    std::map<std::string, int> byTag;
    for (int n = 2; n <= 20; ++n) {
        auto tmpl = world.resources().Load("NewLevelsMain/Level" + std::to_string(n));
        ASSERT_NE(tmpl, nullptr) << n;
        ++byTag[tmpl->tag()];
    }
    EXPECT_GE(byTag["LeftPath"], 2);
    EXPECT_GE(byTag["RightPath"], 2);
    EXPECT_GE(byTag["Untagged"], 2);
    auto bonus = world.resources().Load("BonusLevel/Bonus_Level");
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->tag(), "Untagged");
}

// The layouts are laid along the same curves the game scene's loader hands the runner, path by path.
TEST(LayoutSetTest, TheGameScenePathsAreTheCurvesTheLayoutsFollow) {
    engine::World world;
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    LoadLevel* loader = world.FindObjectOfType<LoadLevel>();
    if (!loader) GTEST_SKIP() << "no level loader in the game scene of this tree";
    const Routes routes = ShippedRoutes();
    const std::pair<const char*, engine::GameObject*> byTag[] = {{"Untagged", loader->lpath1.get()},
                                                                 {"LeftPath", loader->lpath2.get()},
                                                                 {"RightPath", loader->lpath3.get()}};
    for (const auto& [tag, object] : byTag) {
        SCOPED_TRACE(tag);
        ASSERT_NE(object, nullptr);
        auto* path = object->GetComponent<engine::SplinePath>();
        ASSERT_NE(path, nullptr);
        const std::vector<Vec3>& want = routes.byTag.at(tag).points;
        ASSERT_EQ(path->points.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            Vec3 got = object->transform().TransformPoint(path->points[i]);
            EXPECT_LT(glm::distance(got, want[i]), 1e-3f) << "point " << i;
        }
    }
}

// The tags of a created layout's objects, and those of its fruit (on the Collectables layer), counting the
// pieces its templates bring.
void CollectTags(engine::Transform& t, std::multiset<std::string>& fruit, std::set<std::string>& tags) {
    const engine::GameObject& o = t.gameObject();
    tags.insert(o.tag);
    if (o.layer.get() == PlayerLayers::kCollectablesLayer) fruit.insert(o.tag);
    for (engine::Transform* c : t.children()) CollectTags(*c, fruit, tags);
}

// --- Endings ---------------------------------------------------------------------------------------------

// The layouts whose level has no boss end in a wall run; the others end at the boss.
const std::set<int> kWallRunLayouts = {3, 4, 8, 9, 13, 14, 18, 19};

// The runner's speed in wall-run mode, as the game scene sets it.
float WallRunSpeed() {
    engine::World world;
    EXPECT_EQ(world.LoadSceneNow("game"), std::nullopt);
    auto* player = world.FindObjectOfType<PlayerController>();
    EXPECT_NE(player, nullptr);
    return player ? player->movementspeed : 0.0f;
}

// One layout created in a world of its own, with its walls built.
struct Created {
    engine::World world;
    engine::GameObject* root = nullptr;

    explicit Created(int n) {
        auto tmpl = world.resources().Load("NewLevelsMain/Level" + std::to_string(n));
        if (tmpl) root = engine::Instantiate(world, *tmpl);
        world.Frame();
    }
    std::vector<engine::GameObject*> Tagged(std::string_view tag) const {
        return world.FindGameObjectsWithTag(tag);
    }
    // The bend camera in force at world z: the tag of the last bend volume before it, if any.
    std::string BendCameraAt(float z) const {
        std::string last;
        float lastZ = -1e9f;
        for (std::string_view tag : {PlayerTags::kCamLeft, PlayerTags::kCamRight, PlayerTags::kCamNorm}) {
            for (engine::GameObject* o : Tagged(tag)) {
                const float at = o->transform().position().z;
                if (at < z && at > lastZ) {
                    lastZ = at;
                    last = std::string(tag);
                }
            }
        }
        return last;
    }
    bool OnGround(Vec3 p) const {
        for (engine::GameObject* g : Tagged(PlayerTags::kGround)) {
            auto* box = g->GetComponent<engine::BoxCollider>();
            if (!box) continue;
            Vec3 local = g->transform().InverseTransformPoint(p) - box->center.get();
            Vec3 half = box->size.get() * 0.5f;
            if (std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z)
                return true;
        }
        return false;
    }
};

// The runner meets "CamChangeWall", then "Trans_End", from where it runs straight along +z; a row of walls
// meets it there without a gap, wide enough for any place between the clamps, on ground, for as long as the
// level's wall run lasts (its first 2 s and its wait); the ground goes on for the longest wait any level may
// bring, and nothing of the run reaches the scene's ending area.
TEST(LayoutEndingTest, AWallRunLayoutEndsInARowOfWallsAlongTheRunnersLine) {
    const float speed = WallRunSpeed();
    ASSERT_GT(speed, 0);
    const float longest = 2 + *PlayerController::WallRunWait(19);
    const Routes routes = ShippedRoutes();
    for (int n : kWallRunLayouts) {
        SCOPED_TRACE("Level" + std::to_string(n));
        Created layout(n);
        ASSERT_NE(layout.root, nullptr);
        const auto wallVolumes = layout.Tagged(PlayerTags::kCamChangeWall);
        const auto glides = layout.Tagged(PlayerTags::kTransEnd);
        ASSERT_EQ(wallVolumes.size(), 1u);
        ASSERT_EQ(glides.size(), 1u);
        const Vec3 start = glides[0]->transform().position();
        EXPECT_LT(wallVolumes[0]->transform().position().z, start.z) << "the wall-run volume comes first";
        EXPECT_TRUE(layout.Tagged(PlayerTags::kCamChangeBoss).empty());
        // A bend camera left on would keep the body turned aside while it runs straight on.
        const std::string bend = layout.BendCameraAt(start.z);
        EXPECT_TRUE(bend.empty() || bend == PlayerTags::kCamNorm) << bend << " is on at the run";

        std::vector<float> rowZ;
        for (engine::GameObject* w : layout.Tagged(PlayerTags::kWall)) {
            const Vec3 p = w->transform().position();
            if (p.z < start.z) continue;
            rowZ.push_back(p.z - start.z);
            auto* box = w->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr) << w->name;
            const float halfWidth = std::abs(box->size.get().x * w->transform().lossyScale().x) / 2;
            EXPECT_LE(std::abs(p.x - start.x) + kRunnerReach, halfWidth) << w->name << " leaves a way by";
            EXPECT_TRUE(layout.OnGround({p.x, -0.05f, p.z})) << w->name << " stands on no ground";
        }
        ASSERT_FALSE(rowZ.empty());
        std::sort(rowZ.begin(), rowZ.end());
        float last = 0;
        for (float z : rowZ) {
            EXPECT_LE(z - last, 8.0f) << "a gap in the row at " << z << " m";
            last = z;
        }
        const float lasts = 2 + *PlayerController::WallRunWait(n);
        EXPECT_GE(rowZ.back(), lasts * speed) << "the row ends before the run does";
        EXPECT_LE(start.z + longest * speed, routes.layoutEnd) << "the run reaches the ending area";
        for (float z = 0; z <= longest * speed; z += kStep) {
            for (float x : {-kRunnerReach, 0.0f, kRunnerReach}) {
                ASSERT_TRUE(layout.OnGround({start.x + x, -0.05f, start.z + z}))
                    << "no ground " << z << " m into the run, " << x << " m aside";
            }
        }
    }
}

// A layout whose level has a boss leaves the arena's fight alone (no wall run starts on the way) and hands
// the fight to the boss view shortly before the arena, with no bend camera outranking it.
TEST(LayoutEndingTest, ABossLayoutFilmsItsFightWithTheBossView) {
    const Routes routes = ShippedRoutes();
    for (int n = 1; n <= 20; ++n) {
        if (kWallRunLayouts.count(n)) continue;
        SCOPED_TRACE("Level" + std::to_string(n));
        Created layout(n);
        if (!layout.root && n == 1) continue;
        ASSERT_NE(layout.root, nullptr);
        EXPECT_TRUE(layout.Tagged(PlayerTags::kCamChangeWall).empty());
        EXPECT_TRUE(layout.Tagged(PlayerTags::kTransEnd).empty());
        const auto views = layout.Tagged(PlayerTags::kCamChangeBoss);
        ASSERT_EQ(views.size(), 1u);
        const float z = views[0]->transform().position().z;
        EXPECT_LE(z, routes.layoutEnd);
        EXPECT_GE(z, routes.layoutEnd - 20) << "the boss view takes over long before the fight";
        const std::string bend = layout.BendCameraAt(z);
        EXPECT_TRUE(bend.empty() || bend == PlayerTags::kCamNorm) << bend << " outranks the boss view";
    }
}

// The bonus level grows the player for the hammer: its camera volume, and fruit of one kind only, with
// that kind's changer.
TEST(LayoutSetTest, TheBonusLevelFeedsOneFruitKind) {
    engine::World world;
    auto bonus = world.resources().Load("BonusLevel/Bonus_Level");
    ASSERT_NE(bonus, nullptr);
    std::multiset<std::string> fruit;
    std::set<std::string> tags;
    engine::GameObject* root = engine::Instantiate(world, *bonus);
    ASSERT_NE(root, nullptr);
    CollectTags(root->transform(), fruit, tags);
    EXPECT_TRUE(tags.count(std::string(PlayerTags::kCamChangeBonus)));
    ASSERT_FALSE(fruit.empty());
    const std::string kind = *fruit.begin();
    EXPECT_EQ(fruit.count(kind), fruit.size()) << "only " << kind;
    EXPECT_GE(fruit.size(), 100u);
    EXPECT_TRUE(tags.count(kind + "_Changer"));
}

// --- The checker on broken layouts ------------------------------------------------------------------------

// A straight 40 m route and a small layout on it: four tiles, a changer, fruit, a hole on the right lane
// and a post made from a template.
Routes StraightRoute() {
    Routes routes;
    routes.layoutEnd = 40;
    routes.trackWidth = 12;
    routes.byTag["Untagged"].points = {{0, 0, 0}, {0, 0, 20}, {0, 0, 60}};
    return routes;
}

Json Tile(const std::string& name, float z, float x = 0, float width = 12, float length = 10.6f) {
    return Json{{"name", name},
                {"tag", "Ground"},
                {"position", {x, -0.5, z}},
                {"scale", {width, 1, length}},
                {"components", Json::array({Json{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}})}};
}

Json Pickup(const std::string& name, const std::string& tag, float z, float x, int layer) {
    return Json{{"name", name},
                {"tag", tag},
                {"layer", layer},
                {"position", {x, 0.7, z}},
                {"components", Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}}})}};
}

Json SmallLayout() {
    Json tiles = Json::array();
    for (int i = 0; i < 5; ++i) {
        if (i == 2) {
            // The hole at z 20, x 2.5 to 4.5: the tile in three pieces around it.
            tiles.push_back(Tile("Tile2a", 20, -1.75f, 8.5f));
            tiles.push_back(Tile("Tile2b", 20, 5.25f, 1.5f));
            tiles.push_back(Tile("Tile2c", 16.15f, 3.5f, 2, 2.3f));
            tiles.push_back(Tile("Tile2d", 23.85f, 3.5f, 2, 2.3f));
            continue;
        }
        tiles.push_back(Tile("Tile" + std::to_string(i), i * 10.0f));
    }
    Json content = Json::array({
        Pickup("Changer", "Apple_Changer", 4, 0, PlayerLayers::kFruitsColorLayer),
        Pickup("Apple1", "Apple", 8, 0, PlayerLayers::kCollectablesLayer),
        Pickup("Apple2", "Apple", 11, 0, PlayerLayers::kCollectablesLayer),
        Pickup("Coin", "coin", 14, -2.5f, 0),
        Json{{"name", "Hole"},
             {"tag", "Hole"},
             {"position", {3.5, 0.02, 20}},
             {"scale", {1.8, 0.1, 1}},
             {"components", Json::array({Json{{"type", "BoxCollider"}}})}},
        Json{{"name", "Post"}, {"template", "Fix/Post"}, {"position", {-3, 0, 30}}},
        Json{{"name", "Soldier"},
             {"template", "Fix/Soldier"},
             {"position", {1, 0, 34}},
             {"rotation", {0, 180, 0}}},
    });
    return Json{{"name", "Small"},
                {"tag", "Untagged"},
                {"children", Json::array({Json{{"name", "Track"}, {"children", tiles}},
                                          Json{{"name", "Content"}, {"children", content}},
                                          Json{{"name", "Scenery"}, {"children", Json::array()}}})}};
}

Json& Child(Json& layout, const std::string& group, const std::string& name) {
    for (Json& g : layout["children"]) {
        if (g["name"] != group) continue;
        for (Json& c : g["children"]) {
            if (c["name"] == name) return c;
        }
    }
    ADD_FAILURE() << "no " << group << "/" << name;
    static Json none;
    return none;
}

void Remove(Json& layout, const std::string& group, const std::string& name) {
    for (Json& g : layout["children"]) {
        if (g["name"] != group) continue;
        Json kept = Json::array();
        for (Json& c : g["children"]) {
            if (c["name"] != name) kept.push_back(c);
        }
        g["children"] = kept;
    }
}

Json& Group(Json& layout, const std::string& group) {
    for (Json& g : layout["children"]) {
        if (g["name"] == group) return g["children"];
    }
    static Json none;
    return none;
}

struct BrokenCase {
    const char* what;
    void (*breakIt)(Json&);
    const char* names;  // the object (or the fault) the problem must name
};

const BrokenCase kBroken[] = {
    {"a tag that names no path", [](Json& l) { l["tag"] = "Leftpath"; }, "tag 'Leftpath'"},
    {"a missing tile", [](Json& l) { Remove(l, "Track", "Tile3"); }, "has no ground"},
    {"a tile sunk below the running surface",
     [](Json& l) { Child(l, "Track", "Tile1")["position"][1] = -0.8; }, "has no ground"},
    {"a hole moved onto the revive line",
     [](Json& l) {
         Child(l, "Content", "Hole")["position"][0] = 0.5;
         Child(l, "Track", "Tile2a")["scale"][0] = 4.5;
         Child(l, "Track", "Tile2a")["position"][0] = -3.75;
     },
     "object 'Hole' opens a gap under the revive line"},
    {"a hole with no gap", [](Json& l) { Child(l, "Content", "Hole")["position"][0] = -3.5; },
     "object 'Hole' is a hole with ground"},
    {"fruit before the changer", [](Json& l) { Child(l, "Content", "Changer")["position"][2] = 12; },
     "object 'Apple1' is fruit met before any changer"},
    {"no changer at all", [](Json& l) { Remove(l, "Content", "Changer"); },
     "object 'Apple1' is fruit met before"},
    {"a misspelt fruit", [](Json& l) { Child(l, "Content", "Apple2")["tag"] = "Aple"; },
     "object 'Apple2' is on Collectables"},
    {"a coin on the fruit layer",
     [](Json& l) { Child(l, "Content", "Coin")["layer"] = PlayerLayers::kCollectablesLayer; },
     "object 'Coin'"},
    {"fruit off its layer", [](Json& l) { Child(l, "Content", "Apple2")["layer"] = 0; },
     "object 'Apple2' is fruit 'Apple' off"},
    {"a changer for no fruit", [](Json& l) { Child(l, "Content", "Changer")["tag"] = "Plum_Changer"; },
     "object 'Changer' has tag 'Plum_Changer'"},
    {"a template that does not exist", [](Json& l) { Child(l, "Content", "Post")["template"] = "Fix/Nope"; },
     "object 'Post' uses template 'Fix/Nope'"},
    {"a pick-up off the track's side", [](Json& l) { Child(l, "Content", "Coin")["position"][0] = -7.5; },
     "object 'Coin' sits"},
    {"content in the ending area", [](Json& l) { Child(l, "Content", "Post")["position"][2] = 48; },
     "object 'Post' reaches into the ending area"},
    {"a soldier beside its band", [](Json& l) { Child(l, "Content", "Soldier")["position"][0] = -2.5; },
     "object 'Soldier' stands outside"},
    {"a soldier facing +z", [](Json& l) { Child(l, "Content", "Soldier")["rotation"][1] = 0; },
     "object 'Soldier' faces away"},
    {"scenery that can be hit",
     [](Json& l) {
         Group(l, "Scenery")
             .push_back(Json{{"name", "Tree"},
                             {"position", {9, 0, 10}},
                             {"components", Json::array({Json{{"type", "BoxCollider"}}})}});
     },
     "object 'Tree' is scenery with a collider"},
    {"a solid prop on the track",
     [](Json& l) {
         l["children"].push_back(
             Json{{"name", "Props"},
                  {"children",
                   Json::array({Json{{"name", "Crate"},
                                     {"position", {1, 0, 10}},
                                     {"components", Json::array({Json{{"type", "BoxCollider"}}})}}})}});
     },
     "object 'Crate' is a prop on the track"},
    {"a component field that does not read",
     [](Json& l) { Child(l, "Content", "Coin")["components"][0]["isTrigger"] = "yes"; }, "Coin"},
};

class LayoutCheckerTest : public ::testing::Test {
protected:
    LayoutCheckerTest() {
        content.Template("Fix/Post", R"({"name": "Post", "components": [{"type": "BoxCollider"}]})");
        content.Template("Fix/Soldier", R"({"name": "Soldier", "tag": "SwordSoldier",
            "components": [{"type": "BoxCollider", "isTrigger": true}]})");
    }
    std::vector<std::string> CheckWritten(const Json& layout) {
        content.Template("Layouts/Small", layout.dump());
        engine::World world(content.Options());
        LayoutChecker checker(world, routes);
        return checker.Check("Layouts/Small");
    }
    scenetest::ContentFolder content;
    Routes routes = StraightRoute();
};

TEST_F(LayoutCheckerTest, TheSmallLayoutPasses) {
    std::vector<std::string> problems = CheckWritten(SmallLayout());
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST_F(LayoutCheckerTest, EachFaultIsReportedWithItsFileAndObject) {
    for (const BrokenCase& c : kBroken) {
        SCOPED_TRACE(c.what);
        Json layout = SmallLayout();
        c.breakIt(layout);
        std::vector<std::string> problems = CheckWritten(layout);
        ASSERT_FALSE(problems.empty());
        const std::string all = Joined(problems);
        EXPECT_NE(all.find("Small.json"), std::string::npos) << all;
        EXPECT_NE(all.find(c.names), std::string::npos) << all;
    }
}

TEST_F(LayoutCheckerTest, AMissingLayoutIsNamed) {
    engine::World world(content.Options());
    LayoutChecker checker(world, routes);
    std::vector<std::string> problems = checker.Check("Layouts/Absent");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Absent.json"), std::string::npos) << problems[0];
}

}  // namespace
