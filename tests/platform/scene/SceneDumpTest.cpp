// The live scene written back as scene data: what a run leaves can be read from outside the game, and
// the file loads again as the same scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "ContentFolder.h"
#include "platform/core/SceneBuild.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneDump.h"
#include "platform/scene/SceneLoader.h"

using namespace engine;

// With names registered below, a value of this type is dumped as its name, "High"; the next enum
// has none and is dumped as its number.
enum class SceneDumpTone { Low, High };
enum class SceneDumpRaw : int32_t { Zero, One };

namespace engine {
// Has to be seen before SceneDumpProbe is registered, as that is where the enum's names are used.
template <>
struct EnumNames<SceneDumpTone> {
    static constexpr std::array<std::string_view, 2> names{"Low", "High"};
};
}  // namespace engine

// Used both as a single field and as a list element. The scene gives `spot` only a weight, so `at`
// keeps the zero vector set here.
struct SceneDumpSpot {
    Vec3 at{};
    int32_t weight = 0;
    static void Describe(StructFields<SceneDumpSpot>& type) {
        GOBBLE_FIELD(at);
        GOBBLE_FIELD(weight);
    }
};

// A field of every kind scene data has.
class SceneDumpProbe : public Component {
public:
    bool flag = false;
    int32_t count = 0;
    float speed = 0;
    double precise = 0;
    std::string text;
    Vec2 size{};
    Vec3 offset{};
    Quat turn = math::Identity();
    Color tint;
    SceneDumpTone tone = SceneDumpTone::Low;
    SceneDumpRaw raw = SceneDumpRaw::Zero;
    Ref<GameObject> other;
    // A reference to a component, where `other` refers to an object. The scene points it at the
    // probe's own object, so a reload must give back the new probe itself.
    Ref<SceneDumpProbe> peer;
    std::vector<int32_t> numbers;
    std::vector<SceneDumpSpot> spots;
    SceneDumpSpot spot;
    std::vector<Binding> clicks;
    // Left out of the scene data on purpose: an unset binding equals the default and should be
    // missing from the dump.
    Binding single;
    Prefab spawn;
    AssetPath clip;
    // Not registered, so it never appears in a dump and starts at 0 in a reloaded scene. That
    // makes it a clean count of what an invoked binding did.
    int pokes = 0;
    void Poke(int32_t n) { pokes += n; }
};

// The names here must agree with the JSON keys in SetUp and with the table in
// EachFieldKnowsWhatItHolds, which looks each of them up.
GOBBLE_REGISTER(SceneDumpProbe) {
    GOBBLE_FIELD(flag);
    GOBBLE_FIELD(count);
    GOBBLE_FIELD(speed);
    GOBBLE_FIELD(precise);
    GOBBLE_FIELD(text);
    GOBBLE_FIELD(size);
    GOBBLE_FIELD(offset);
    GOBBLE_FIELD(turn);
    GOBBLE_FIELD(tint);
    GOBBLE_FIELD(tone);
    GOBBLE_FIELD(raw);
    GOBBLE_FIELD(other);
    GOBBLE_FIELD(peer);
    GOBBLE_FIELD(numbers);
    GOBBLE_FIELD(spots);
    GOBBLE_FIELD(spot);
    GOBBLE_FIELD(clicks);
    GOBBLE_FIELD(single);
    GOBBLE_FIELD(spawn);
    GOBBLE_FIELD(clip);
    GOBBLE_OP(Poke);
}
GOBBLE_REGISTER_AT_LOAD(SceneDumpProbe);

namespace {

// Equal JSON, numbers within `tolerance` (rotations go through quaternions and back); the first
// difference goes to `where`.
bool SameJson(const Json& a, const Json& b, std::string& where, const std::string& at = "") {
    bool same = false;
    // Both sides are compared as doubles, so 2 and 2.0 are equal although JSON stores them as
    // different number types.
    if (a.is_number() && b.is_number()) {
        same = std::fabs(a.get<double>() - b.get<double>()) <= 1e-4;
    } else if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (size_t i = 0; i < a.size(); ++i) {
            // The path grows with each level, so a difference is reported as, for example,
            // ".objects[0].position[2]". The first mismatch ends the comparison.
            if (!SameJson(a[i], b[i], where, at + "[" + std::to_string(i) + "]")) return false;
        }
        return true;
    } else if (a.is_object() && b.is_object() && a.size() == b.size()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            // Checking one direction is enough: the sizes are equal and keys are unique, so if b
            // has each key of a, it has no others.
            if (!b.contains(it.key())) {
                where = at + "." + it.key() + " is missing";
                return false;
            }
            if (!SameJson(it.value(), b[it.key()], where, at + "." + it.key())) return false;
        }
        return true;
    } else {
        // Strings, booleans and null end up here, and so do arrays or objects of different size
        // and values of different kinds. Those can't be equal, and the message below then shows
        // both in full.
        same = a == b;
    }
    // Writes only into an empty `where`, so callers should pass a fresh string for each
    // comparison.
    if (!same && where.empty()) where = at + ": " + a.dump() + " vs " + b.dump();
    return same;
}

// Looks at direct children only and returns the first with that name, or null. The result points
// into `object`, so the dump must outlive it; a temporary dump is good just until the end of the
// full expression.
const Json* Child(const Json& object, std::string_view name) {
    // Indexing a const JSON object by a key it lacks is undefined, so the key is tested first. An
    // object without children may have no such key.
    if (!object.contains("children")) return nullptr;
    for (const Json& c : object["children"]) {
        if (c["name"] == name) return &c;
    }
    return nullptr;
}

// The same search for a component by type name, with the same lifetime rule. With two components
// of one type it finds the first.
const Json* ComponentOf(const Json& object, std::string_view type) {
    if (!object.contains("components")) return nullptr;
    for (const Json& c : object["components"]) {
        if (c["type"] == type) return &c;
    }
    return nullptr;
}

class SceneDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Before the load, as the scene names this layer instead of numbering it, and the dump is
        // expected to write the name back.
        world.layers().SetName(9, "Collectables");
        // The probe's "spawn" field refers to this template, so it has to be on disk before the
        // level loads.
        content.Template("Fx/Crunch", R"json({"name": "Crunch"})json");
        // The references are given by path and by file id, while the dump writes them in one form,
        // so the tests can see that the output comes from the live scene and isn't the input
        // handed back.
        content.Scene("level", R"json({"objects": [
          {"id": 1, "name": "Track", "tag": "Ground", "layer": 3,
           "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
           "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [4, 1, 9]}],
           "children": [
             {"id": 2, "name": "Apple", "tag": "Apple", "layer": "Collectables", "position": [0, 0, 1],
              "components": [{"type": "SphereCollider", "radius": 0.25}]},
             {"id": 3, "name": "Hidden", "active": false}
           ]},
          {"id": 4, "name": "Probe", "components": [
            {"type": "SceneDumpProbe", "enabled": false, "flag": true, "count": -7, "speed": 0.1,
             "precise": 0.125, "text": "héllo", "size": [1, 2], "offset": [3, 4, 5], "turn": [10, 20, 30],
             "tint": "#FF000080", "tone": "High", "raw": 1, "other": {"path": "Track/Apple"}, "peer": 4,
             "numbers": [1, 2, 3], "spots": [{"at": [1, 1, 1], "weight": 2}], "spot": {"weight": 5},
             "clicks": [{"target": 4, "component": "SceneDumpProbe", "op": "Poke", "arg": 2}],
             "spawn": "Fx/Crunch", "clip": "Sfx/Bell"}]}
        ]})json");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on a
        // loaded level.
        ASSERT_EQ(world.LoadSceneNow("level"), std::nullopt);
    }

    scenetest::ContentFolder content;
    // Follows `content` because its options come from that folder, and so it is also destroyed
    // before the folder.
    World world{content.Options()};
};

TEST_F(SceneDumpTest, WritesHeadersPlacementsAndFieldValues) {
    const Json dump = DumpScene(world);
    // Fatal with the whole dump as the message: everything below indexes these two roots.
    ASSERT_EQ(dump["objects"].size(), 2u) << dump.dump(1);
    const Json& track = dump["objects"][0];
    EXPECT_EQ(track["name"], "Track");
    EXPECT_EQ(track["tag"], "Ground");
    // Layer 3 was given no name here and comes out as a number, while Apple's named layer 9 comes
    // out as "Collectables".
    EXPECT_EQ(track["layer"], 3);
    // Written although true is the default: leaving out unchanged values applies to component
    // fields, not to this header.
    EXPECT_EQ(track["active"], true);
    EXPECT_EQ(track["scale"], Json::array({2, 2, 2}));

    // The base's fields come with each collider type.
    const Json* box = ComponentOf(track, "BoxCollider");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ((*box)["isTrigger"], true);
    EXPECT_EQ((*box)["center"], Json::array({0, 0.5, 0}));
    EXPECT_EQ((*box)["size"], Json::array({4, 1, 9}));

    const Json* apple = Child(track, "Apple");
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ((*apple)["layer"], "Collectables");
    ASSERT_NE(ComponentOf(*apple, "SphereCollider"), nullptr);
    // A value left as a new component has it is not written; every value is, when asked.
    EXPECT_FALSE(ComponentOf(*apple, "SphereCollider")->contains("isTrigger"));
    // Child and ComponentOf return pointers into the temporary dump, which lives until this
    // statement ends. Splitting the expression over several statements would leave them dangling.
    EXPECT_EQ((*ComponentOf(*Child(DumpScene(world, DumpValues::All)["objects"][0], "Apple"),
                            "SphereCollider"))["isTrigger"],
              false);
    EXPECT_EQ(Child(track, "Hidden")->at("active"), false);

    const Json* probe = ComponentOf(dump["objects"][1], "SceneDumpProbe");
    ASSERT_NE(probe, nullptr);
    const Json& p = *probe;
    EXPECT_EQ(p["enabled"], false);
    EXPECT_EQ(p["flag"], true);
    EXPECT_EQ(p["count"], -7);
    // Floats print as their shortest form, not as the double they widen to.
    EXPECT_EQ(p["speed"].dump(), "0.1");
    // 0.125 is a power of two and exact in binary, so plain equality is fine here.
    EXPECT_EQ(p["precise"], 0.125);
    EXPECT_EQ(p["text"], "héllo");
    EXPECT_EQ(p["size"], Json::array({1, 2}));
    EXPECT_EQ(p["tone"], "High");
    EXPECT_EQ(p["raw"], 1);
    // Index 1 is the y angle of [10, 20, 30]. It has been turned into a quaternion and back, hence
    // the tolerance.
    EXPECT_NEAR(p["turn"][1].get<double>(), 20, 1e-3);
    // The file said "#FF000080"; the dump gives numbers instead, with 80 hex, 128 of 255, as the
    // fourth.
    EXPECT_NEAR(p["tint"][3].get<double>(), 128 / 255.0, 1e-6);
    // Written as a scene path whatever form the file used: `other` came in as a path and `peer` as
    // the id 4. The dump therefore doesn't depend on the ids of the file it was loaded from.
    EXPECT_EQ(p["other"], Json({{"scene", "Track/Apple"}}));
    EXPECT_EQ(p["peer"], Json({{"scene", "Probe"}}));
    EXPECT_EQ(p["numbers"], Json::array({1, 2, 3}));
    EXPECT_EQ(p["spots"][0]["weight"], 2);
    EXPECT_EQ(p["spot"]["weight"], 5);
    EXPECT_EQ(
        p["clicks"][0],
        Json(
            {{"target", {{"scene", "Probe"}}}, {"component", "SceneDumpProbe"}, {"op", "Poke"}, {"arg", 2}}));
    // Nothing set this field, so it still equals a new component's value and is left out.
    EXPECT_FALSE(p.contains("single"));
    EXPECT_EQ(p["spawn"], "Fx/Crunch");
    EXPECT_EQ(p["clip"], "Sfx/Bell");
}

TEST_F(SceneDumpTest, EachObjectCarriesItsWorldPose) {
    const Json dump = DumpScene(world);
    const Json& apple = *Child(dump["objects"][0], "Apple");
    const Transform& t = world.Find("Apple")->transform();
    EXPECT_EQ(apple["position"], Json::array({0, 0, 1}));
    const Vec3 world_ = t.position();
    // Makes sure the test can fail: if local and world position agreed, a dump writing the local
    // one twice would pass. Track turns local z into world x and doubles it, so Apple sits at
    // about (3, 2, 3), roughly 4.1 away from (0, 0, 1).
    ASSERT_GT(glm::length(world_ - Vec3(0, 0, 1)), 1.0f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(apple["world"]["position"][i].get<double>(), world_[i], 1e-5) << i;
        // Apple has no scale of its own; the 2 comes from Track.
        EXPECT_NEAR(apple["world"]["scale"][i].get<double>(), 2, 1e-5) << i;
    }
    EXPECT_NEAR(apple["world"]["rotation"][1].get<double>(), 90, 1e-3);
    // A root's world pose is its own.
    const Json& track = dump["objects"][0];
    std::string where;
    EXPECT_TRUE(SameJson(
        track["world"],
        Json({{"position", track["position"]}, {"rotation", track["rotation"]}, {"scale", track["scale"]}}),
        where))
        << where;
}

TEST_F(SceneDumpTest, TheDumpLoadsBackAsTheSameScene) {
    const Json first = DumpScene(world);
    content.Scene("again", first.dump(1));
    World second{content.Options()};
    // Layer names belong to a world, so the second one needs this again to read "Collectables"
    // from the dump.
    second.layers().SetName(9, "Collectables");
    ASSERT_EQ(second.LoadSceneNow("again"), std::nullopt);
    std::string where;
    // Dumps the reloaded world and compares it with the first dump, so anything lost either in
    // writing or in reading shows up, together with its path.
    EXPECT_TRUE(SameJson(first, DumpScene(second), where)) << where;
    // References resolve to the new scene's objects.
    auto* probe = second.Find("Probe")->GetComponent<SceneDumpProbe>();
    EXPECT_EQ(probe->other.get(), second.Find("Apple"));
    EXPECT_EQ(probe->peer.get(), probe);
    ASSERT_EQ(probe->clicks.size(), 1u);
    // The binding was written as the scene path "Probe" and must now reach the second world's
    // probe. The component is disabled, and the operation runs all the same.
    probe->clicks[0].Invoke();
    EXPECT_EQ(probe->pokes, 2);
}

TEST_F(SceneDumpTest, ObjectsBeingDestroyedAreLeftOutAndReferencesToThemAreNull) {
    // No frame runs before the next dump, so Apple is only marked for destruction at this point
    // and the dump has to leave it out by itself.
    world.Destroy(world.Find("Apple"));
    const Json now = DumpScene(world);
    EXPECT_EQ(Child(now["objects"][0], "Apple"), nullptr);
    // Null is the reference's default, so it is left out; written in full it reads null.
    EXPECT_FALSE(ComponentOf(now["objects"][1], "SceneDumpProbe")->contains("other"));
    EXPECT_EQ((*ComponentOf(DumpScene(world, DumpValues::All)["objects"][1], "SceneDumpProbe"))["other"],
              nullptr);
    // The same question again once the frame has really removed the object: the answer must not
    // change between the two states.
    world.Frame();
    EXPECT_EQ((*ComponentOf(DumpScene(world, DumpValues::All)["objects"][1], "SceneDumpProbe"))["other"],
              nullptr);
}

TEST(SceneDumpAssets, AssetsWrittenInPlaceLoadBackTheSame) {
    scenetest::ContentFolder content;
    content.Write("materials/Shiny.json", R"json({"color": [0, 1, 0]})json");
    // One material is written out in place and one is named by path, to check that the dump keeps
    // that distinction. The controller mixes short and long parameter forms and includes a state
    // without a clip.
    content.Scene("rig", R"json({"objects": [
      {"name": "Rig", "components": [
        {"type": "MeshRenderer", "shape": "Box",
         "material": {"shader": "Unlit", "color": "#336699", "colors": {"_HorizonColor": [1, 0, 0]}}},
        {"type": "Animator", "controller": {
          "name": "Runner",
          "parameters": {"go": "bool", "hit": "trigger", "lives": {"type": "int", "default": 3},
                         "pace": {"type": "float", "default": 0.5}},
          "clips": [{"name": "Idle", "length": 1.5, "loop": true},
                    {"name": "Run", "length": 0.6, "loop": true, "rootMotion": [0, 0, 2],
                     "events": [{"time": 0.25, "op": "Step", "arg": 2}, {"time": 0.5, "op": "Tap"}]}],
          "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run", "speed": 1.5},
                     {"name": "Stop"}],
          "entry": "Idle",
          "transitions": [
            {"from": "Idle", "to": "Run", "when": [{"param": "go"}, {"param": "lives", "greater": 0}]},
            {"from": "Run", "to": "Idle", "when": [{"param": "go", "is": false}], "exitTime": 0.9},
            {"from": "any", "to": "Stop", "when": [{"param": "hit"}, {"param": "pace", "less": 0.25}],
             "toSelf": true}]}}
      ]},
      {"name": "Shared", "components": [{"type": "MeshRenderer", "shape": "Box", "material": "Shiny"}]}
    ]})json");
    World first{content.Options()};
    ASSERT_EQ(first.LoadSceneNow("rig"), std::nullopt);
    const Json dump = DumpScene(first);
    const Json& rig = dump["objects"][0];
    ASSERT_NE(ComponentOf(rig, "Animator"), nullptr);
    const Json& controller = (*ComponentOf(rig, "Animator"))["controller"];
    ASSERT_TRUE(controller.is_object()) << controller.dump();
    // Fatal, as the checks below index transitions by position; their order in the file must
    // survive.
    ASSERT_EQ(controller["transitions"].size(), 3u) << controller.dump(1);
    EXPECT_EQ(controller["entry"], "Idle");
    EXPECT_EQ(controller["parameters"]["lives"], Json({{"type", "int"}, {"default", 3}}));
    EXPECT_EQ(controller["parameters"]["pace"], Json({{"type", "float"}, {"default", 0.5}}));
    EXPECT_EQ(controller["states"][1]["speed"], 1.5);
    EXPECT_EQ(controller["clips"][1]["events"][0], Json({{"time", 0.25}, {"op", "Step"}, {"arg", 2}}));
    EXPECT_EQ(controller["clips"][1]["rootMotion"], Json::array({0, 0, 2}));
    EXPECT_EQ(controller["transitions"][0]["when"][1], Json({{"param", "lives"}, {"greater", 0}}));
    // Compared as text so that a float widened to double, which would print more digits than 0.9,
    // is caught.
    EXPECT_EQ(controller["transitions"][1]["exitTime"].dump(), "0.9");
    EXPECT_EQ(controller["transitions"][2]["from"], "any");
    EXPECT_EQ(controller["transitions"][2]["toSelf"], true);
    // The scene gave three numbers; the dump adds the alpha of 1 that reading filled in.
    EXPECT_EQ((*ComponentOf(rig, "MeshRenderer"))["material"]["colors"]["_HorizonColor"],
              Json::array({1, 0, 0, 1}));
    EXPECT_EQ((*ComponentOf(rig, "MeshRenderer"))["material"]["shader"], "Unlit");
    // A material loaded by path is written as the path.
    EXPECT_EQ((*ComponentOf(dump["objects"][1], "MeshRenderer"))["material"], "Shiny");

    content.Scene("again", dump.dump());
    World second{content.Options()};
    ASSERT_EQ(second.LoadSceneNow("again"), std::nullopt);
    std::string where;
    // Covers the parts not checked one by one above, such as conditions and clip events, by
    // comparing the two dumps in full.
    EXPECT_TRUE(SameJson(dump, DumpScene(second), where)) << where;
}

// Every registered type's default values write as data its own reader takes back unchanged.
TEST(SceneDumpTypes, EveryRegisteredTypeReadsBackWhatItWrites) {
    scenetest::ContentFolder content;
    World world{content.Options()};
    int checked = 0;
    for (const TypeInfo* type : TypeRegistry::All()) {
        // Bases are not put on an object themselves; their fields are still tested through the
        // types built on them.
        if (type->isBase()) continue;
        // A fresh object with nothing else on it, so the dump holds exactly the one component
        // under test.
        std::unique_ptr<GameObject> object = NewDetachedObject(world, "Holder");
        object->AttachComponent(type->create());
        WriteContext ctx(world);
        // All values are asked for, because a new component differs from its defaults in nothing
        // and the usual dump would leave hardly anything to read back.
        const Json written = DumpObject(*object, ctx, DumpValues::All);
        ASSERT_EQ(written["components"].size(), 1u) << type->name;
        BuildResult built = BuildObjectTree(world, written, type->name);
        // A type whose defaults are not usable content (a path with no points) is refused for that
        // reason alone.
        if (auto unusable = type->check ? type->check(*object->components().front()) : std::nullopt) {
            // When the type's own check refuses its defaults, the build must have failed with that
            // very message. Any other error still fails the test, and the type isn't counted as
            // checked.
            EXPECT_NE(built.error.find(*unusable), std::string::npos) << built.error;
            continue;
        }
        ASSERT_TRUE(built.ok()) << built.error << "\n" << written.dump(1);
        std::string where;
        EXPECT_TRUE(SameJson(written, DumpObject(*built.roots.front(), ctx, DumpValues::All), where))
            << type->name << where;
        ++checked;
    }
    // Keeps the test from passing on an empty or nearly empty registry, where the loop would check
    // next to nothing.
    EXPECT_GT(checked, 30);
}

TEST(SceneDumpTypes, BasesAreRegisteredAndNoFieldIsRegisteredTwice) {
    for (const TypeInfo* type : TypeRegistry::All()) {
        // Follows the whole chain of bases, not just the nearest, so a missing registration higher
        // up is found as well.
        for (const TypeInfo* b = type->base; b; b = b->base) {
            EXPECT_TRUE(b->registered) << type->name << " names a base that never registers";
        }
        std::vector<std::string> names;
        // AllFields includes the fields of the bases, so a type that registers again what its base
        // already has would list the name twice.
        for (const FieldInfo* f : type->AllFields()) names.push_back(f->name);
        // Sorting puts equal names side by side, which adjacent_find needs since it compares
        // neighbours only.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << type->name;
    }
    for (const char* collider : {"BoxCollider", "SphereCollider", "CapsuleCollider", "CharacterController"}) {
        const TypeInfo* type = TypeRegistry::Find(collider);
        ASSERT_NE(type, nullptr) << collider;
        // The same FieldInfo address means that these types share one registration of the field
        // through their base.
        EXPECT_EQ(type->FindField("isTrigger"), TypeRegistry::Find("BoxCollider")->FindField("isTrigger"))
            << collider;
    }
}

TEST(SceneDumpFile, WritesTheFileAndNamesABadPath) {
    scenetest::ContentFolder content;
    World world{content.Options()};
    world.CreateObject("Lonely");
    std::string error;
    const auto file = content.dir() / "dump.json";
    ASSERT_EQ(WriteSceneDump(world, file), std::nullopt);
    Json back;
    ASSERT_TRUE(ReadJsonFile(file, back, error)) << error;
    EXPECT_EQ(back["objects"][0]["name"], "Lonely");

    // Two ways a path can be unusable: it is a directory, or its parent folders don't exist. The
    // early check and the write itself must both refuse it, and the write's message must name the
    // path.
    for (const auto& bad : {content.dir(), content.dir() / "no" / "such" / "dump.json"}) {
        EXPECT_NE(CheckDumpPath(bad), "") << bad;
        Status written = WriteSceneDump(world, bad);
        ASSERT_FALSE(written.ok());
        EXPECT_NE(written.error().find(bad.string()), std::string::npos) << written.error();
    }
    // A refused write must leave nothing behind, not even the folders on the way to the file.
    EXPECT_FALSE(std::filesystem::exists(content.dir() / "no"));
}

TEST_F(SceneDumpTest, WritesOnlyTheValuesThatDifferFromANewComponents) {
    auto* probe = world.Find("Probe")->GetComponent<SceneDumpProbe>();
    probe->count = 0;  // back to its default
    // The loaded value was 0.125, so this moves the field from one non-default value to another,
    // and the dump must show the live one.
    probe->precise = 0.5;
    const Json dump = DumpScene(world);
    const Json& p = *ComponentOf(dump["objects"][1], "SceneDumpProbe");
    EXPECT_FALSE(p.contains("count")) << p.dump();
    EXPECT_EQ(p["precise"], 0.5);
    EXPECT_EQ(p["flag"], true);
    EXPECT_EQ(p["type"], "SceneDumpProbe");
    EXPECT_EQ(p["enabled"], false);

    // The defaults are a new component's values, every field of the type.
    const TypeInfo* type = TypeRegistry::Find("SceneDumpProbe");
    const Json& defaults = type->Defaults(WriteContext(world));
    // One entry per field, those of the bases included, so no field is without a default to
    // compare against.
    EXPECT_EQ(defaults.size(), type->AllFields().size());
    EXPECT_EQ(defaults["count"], 0);
    // The identity rotation is written in the same form as a loaded one, as three angles.
    EXPECT_EQ(defaults["turn"], Json::array({0, 0, 0}));
    EXPECT_EQ(defaults["tone"], "Low");
    EXPECT_EQ(defaults["other"], nullptr);
    EXPECT_EQ(defaults["numbers"], Json::array());
    // A type built on a base has the base's defaults too.
    EXPECT_EQ(TypeRegistry::Find("SphereCollider")->Defaults(WriteContext(world))["isTrigger"], false);
}

TEST(SceneDumpTypes, EachFieldKnowsWhatItHolds) {
    struct Expect {
        const char* field;
        FieldKind kind;
        std::string typeName;
        // Empty unless a row says otherwise, which fits every kind but an enum with names.
        std::vector<std::string> allowed = {};
    };
    // Both float and double count as Float, and an enum without names is still an Enum but lists
    // no allowed values. A field added to the probe needs its row here to be tested.
    const std::vector<Expect> table = {
        {"flag", FieldKind::Bool, "bool"},
        {"count", FieldKind::Int, "int"},
        {"speed", FieldKind::Float, "float"},
        {"precise", FieldKind::Float, "float"},
        {"text", FieldKind::String, "string"},
        {"size", FieldKind::Vec2, "Vec2"},
        {"offset", FieldKind::Vec3, "Vec3"},
        {"turn", FieldKind::Rotation, "rotation"},
        {"tint", FieldKind::Color, "colour"},
        {"tone", FieldKind::Enum, "enum", {"Low", "High"}},
        {"raw", FieldKind::Enum, "enum"},
        {"other", FieldKind::Object, "object"},
        {"peer", FieldKind::Component, "SceneDumpProbe"},
        {"numbers", FieldKind::List, "list of int"},
        {"spots", FieldKind::List, "list of struct"},
        {"spot", FieldKind::Struct, "struct"},
        {"clicks", FieldKind::List, "list of binding"},
        {"single", FieldKind::Binding, "binding"},
        {"spawn", FieldKind::Template, "template"},
        {"clip", FieldKind::Asset, "asset"},
    };
    const TypeInfo* type = TypeRegistry::Find("SceneDumpProbe");
    ASSERT_NE(type, nullptr);
    for (const Expect& e : table) {
        const FieldInfo* f = type->FindField(e.field);
        ASSERT_NE(f, nullptr) << e.field;
        EXPECT_EQ(f->kind, e.kind) << e.field;
        EXPECT_EQ(f->TypeName(), e.typeName) << e.field;
        EXPECT_EQ(f->allowed, e.allowed) << e.field;
        EXPECT_FALSE(f->range) << e.field;
    }
    // The kind alone says only that this is a component reference; refType holds which component
    // type it accepts.
    EXPECT_EQ(type->FindField("peer")->refType, std::type_index(typeid(SceneDumpProbe)));
    EXPECT_EQ(type->FindField("numbers")->elementKind, FieldKind::Int);
    // Every registered field of the engine and the game has a kind an inspector can show.
    for (const TypeInfo* t : TypeRegistry::All()) {
        for (const FieldInfo* f : t->AllFields()) {
            // For a list the element's kind is tested, since List by itself would hide an element
            // type that has no kind of its own.
            EXPECT_NE(f->kind == FieldKind::List ? f->elementKind : f->kind, FieldKind::Other)
                << t->name << "." << f->name;
        }
    }
}

}  // namespace
