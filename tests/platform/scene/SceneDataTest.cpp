// Scene files read back into objects and field values, and bindings calling operations by name.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ContentFolder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Resources.h"

using namespace engine;

// The enumerator order is part of the test data: scene files and bindings may give a mood by
// number, so 2 reads as Sleepy and 1 as Angry. Reordering these changes what the JSON below means.
enum class SceneTestMood { Calm, Angry, Sleepy };
// This enum has no EnumNames, and one listed value over a uint8_t. The field test loads 255 into
// it, so what bounds the number is the underlying type and not the list of enumerators.
enum class SceneTestSmall : uint8_t { Zero };

namespace engine {
// The specialization has to stand in namespace engine, where the template lives, and ahead of the
// registrations below that use the enum.
template <>
struct EnumNames<SceneTestMood> {
    // Names are matched to values by position, so this array must keep the enumerators' order and
    // length: index 2 is "Sleepy", as SceneTestMood::Sleepy is 2.
    static constexpr std::array<std::string_view, 3> names{"Calm", "Angry", "Sleepy"};
};
}  // namespace engine

// A plain struct, not a component: it is read as a value inside a component's field, both alone
// (`point`) and as the element of a list (`points`). Members the file doesn't name keep the
// initial values given here.
struct SceneTestPoint {
    Vec3 at{};
    int32_t weight = 0;
    std::string label;
    static void Describe(StructFields<SceneTestPoint>& f) {
        f.Field("at", &SceneTestPoint::at)
            .Field("weight", &SceneTestPoint::weight)
            .Field("label", &SceneTestPoint::label);
    }
};

// The target of references and bindings: records what its operations were called with.
class SceneTestTarget : public Component {
public:
    // The one member registered as a field, so scene data can set it directly. The members after
    // it change through operations alone, which lets a test tell a binding's effect from a loaded
    // value.
    int32_t total = 0;
    bool on = false;
    float level = 0;
    std::string said;
    int pings = 0;
    SceneTestMood mood = SceneTestMood::Calm;
    // Adds up instead of assigning, so two calls leave a trace of both: bindings with 3 and "4"
    // end at 7, where an assignment would show just the last.
    void Add(int32_t n) { total += n; }
    void SetOn(bool v) { on = v; }
    void SetLevel(float v) { level = v; }
    void Say(const std::string& s) { said = s; }
    void Ping() { ++pings; }
    void SetMood(SceneTestMood m) { mood = m; }
};

// The strings registered here are the names that JSON and CallOperation use. The argument type
// comes from the method's signature, which is why "Add" refuses the text "lots" while "Say"
// accepts any string.
GOBBLE_REGISTER(SceneTestTarget) {
    type.Field("total", &SceneTestTarget::total)
        .Op("Add", &SceneTestTarget::Add)
        .Op("SetOn", &SceneTestTarget::SetOn)
        .Op("SetLevel", &SceneTestTarget::SetLevel)
        .Op("Say", &SceneTestTarget::Say)
        .Op("Ping", &SceneTestTarget::Ping)
        .Op("SetMood", &SceneTestTarget::SetMood);
}

// A second registered type with a "Ping": CallOperationOnObject reaches both.
class SceneTestEcho : public Component {
public:
    int pings = 0;
    void Ping() { ++pings; }
};

GOBBLE_REGISTER(SceneTestEcho) {
    type.Op("Ping", &SceneTestEcho::Ping);
}

// Holds the kinds of field a scene file can fill, often with several members of one type so that
// each spelling of a value in JSON gets its own result to check.
class SceneTestAllFields : public Component {
public:
    bool flag = false;
    // count and lowest take the two ends of int32_t, INT32_MIN and INT32_MAX in that order, so a
    // reader that narrows or passes numbers through a float would show up.
    int32_t count = 0;
    int32_t lowest = 0;
    float speed = 0;
    double precise = 0;
    std::string text;
    Vec2 size{};
    Vec3 offset{};
    // Starts with three different non-zero values so that a partly given vector shows which
    // members were kept: {"y": 0.5} must give (7, 0.5, 9).
    Vec3 partial{7, 8, 9};
    Quat turn = math::Identity();
    Color rgb, rgba, hex, hexAlpha;
    SceneTestMood moodByInt = SceneTestMood::Calm;
    SceneTestMood moodByName = SceneTestMood::Calm;
    SceneTestSmall small = SceneTestSmall::Zero;
    // The same reference spelled in different ways: a bare file id, {"ref": id}, {"path": ...},
    // {"scene": ...} and null.
    Ref<GameObject> byId, byRefObject, byPath, inScene, nothing{};
    // For a component reference the file still names an object; what is stored is the component of
    // the wanted type on that object.
    Ref<SceneTestTarget> targetById, targetByPath, targetInScene;
    std::vector<int32_t> numbers;
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so a
    // list reader that works on element references can't treat it like the other vectors.
    std::vector<bool> switches;
    std::vector<std::string> words;
    std::vector<Ref<GameObject>> objects;
    std::vector<SceneTestPoint> points;
    SceneTestPoint point;
    Binding onClick;
    Prefab spawn;
    Prefab noSpawn;
    AssetPath clip;
};

// Each string must match the key used in the "fields" scene.
GOBBLE_REGISTER(SceneTestAllFields) {
    type.Field("flag", &SceneTestAllFields::flag)
        .Field("count", &SceneTestAllFields::count)
        .Field("lowest", &SceneTestAllFields::lowest)
        .Field("speed", &SceneTestAllFields::speed)
        .Field("precise", &SceneTestAllFields::precise)
        .Field("text", &SceneTestAllFields::text)
        .Field("size", &SceneTestAllFields::size)
        .Field("offset", &SceneTestAllFields::offset)
        .Field("partial", &SceneTestAllFields::partial)
        .Field("turn", &SceneTestAllFields::turn)
        .Field("rgb", &SceneTestAllFields::rgb)
        .Field("rgba", &SceneTestAllFields::rgba)
        .Field("hex", &SceneTestAllFields::hex)
        .Field("hexAlpha", &SceneTestAllFields::hexAlpha)
        .Field("moodByInt", &SceneTestAllFields::moodByInt)
        .Field("moodByName", &SceneTestAllFields::moodByName)
        .Field("small", &SceneTestAllFields::small)
        .Field("byId", &SceneTestAllFields::byId)
        .Field("byRefObject", &SceneTestAllFields::byRefObject)
        .Field("byPath", &SceneTestAllFields::byPath)
        .Field("inScene", &SceneTestAllFields::inScene)
        .Field("nothing", &SceneTestAllFields::nothing)
        .Field("targetById", &SceneTestAllFields::targetById)
        .Field("targetByPath", &SceneTestAllFields::targetByPath)
        .Field("targetInScene", &SceneTestAllFields::targetInScene)
        .Field("numbers", &SceneTestAllFields::numbers)
        .Field("switches", &SceneTestAllFields::switches)
        .Field("words", &SceneTestAllFields::words)
        .Field("objects", &SceneTestAllFields::objects)
        .Field("points", &SceneTestAllFields::points)
        .Field("point", &SceneTestAllFields::point)
        .Field("onClick", &SceneTestAllFields::onClick)
        .Field("spawn", &SceneTestAllFields::spawn)
        .Field("noSpawn", &SceneTestAllFields::noSpawn)
        .Field("clip", &SceneTestAllFields::clip);
}

// A button-like component: a list of bindings fired on demand.
class SceneTestButton : public Component {
public:
    std::vector<Binding> clicks;
    // Bindings run in list order and their results are dropped, so one that fails doesn't keep
    // later ones from running. The order shows in the test: SetMood with 1 and then "Sleepy" must
    // end as Sleepy.
    void Click() {
        for (const Binding& b : clicks) b.Invoke();
    }
};

GOBBLE_REGISTER(SceneTestButton) {
    type.Field("clicks", &SceneTestButton::clicks);
}

// A base whose field and operation its two kinds of widget share, registered once.
class SceneTestWidget : public Component {
public:
    float alpha = 1;
    int hides = 0;
    // Not virtual, so the version that runs depends on the type through which the operation was
    // registered, not on an override.
    void Hide() { ++hides; }
};

class SceneTestPanel : public SceneTestWidget {
public:
    std::string title;
};

class SceneTestBadge : public SceneTestWidget {
public:
    int32_t count = 0;
    // Counted apart from the base's `hides`, so a test can see which of the two Hide methods was
    // reached.
    int badgeHides = 0;
    // Hides the base's operation of the same name.
    void Hide() { ++badgeHides; }
};

GOBBLE_REGISTER_BASE(SceneTestWidget) {
    GOBBLE_FIELD(alpha);
    GOBBLE_OP(Hide);
}

// The second argument names the base whose fields and operations this type takes over. Only its
// own field is listed here, which is why the test finds one entry in `fields` although "alpha" can
// be looked up too.
GOBBLE_REGISTER(SceneTestPanel, SceneTestWidget) {
    GOBBLE_FIELD(title);
}

// Hide is registered again on purpose: this entry is found before the base's one, so calling
// "Hide" by name reaches the badge's method.
GOBBLE_REGISTER(SceneTestBadge, SceneTestWidget) {
    GOBBLE_FIELD(count);
    GOBBLE_OP(Hide);
}

// Its reference is to the base type, to show that a component of a derived type, here a
// SceneTestPanel, satisfies it.
class SceneTestWidgetUser : public Component {
public:
    Ref<SceneTestWidget> widget;
};

GOBBLE_REGISTER(SceneTestWidgetUser) {
    type.Field("widget", &SceneTestWidgetUser::widget);
}
// Each type registered above has to be in this list as well, the shared base included, since the
// tests find types by name.
GOBBLE_REGISTER_AT_LOAD(SceneTestTarget, SceneTestEcho, SceneTestAllFields, SceneTestButton, SceneTestWidget,
                        SceneTestPanel, SceneTestBadge, SceneTestWidgetUser);

namespace {

class SceneDataTest : public ::testing::Test {
protected:
    scenetest::ContentFolder content;
    // Declared after `content` because members are built in order and the world takes its options
    // from that folder. On teardown the world goes first, while the folder still exists.
    World world{content.Options()};
};

TEST_F(SceneDataTest, ObjectHeadersHierarchyAndPlacementReadBack) {
    // The name has to exist before the load, because the file gives Apple's layer as
    // "Collectables" and the test expects that to become 9.
    world.layers().SetName(9, "Collectables");
    content.Scene("level", R"json({"objects": [
      {"id": 1, "name": "Track", "tag": "Ground", "layer": 3,
       "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "children": [
         {"id": 2, "name": "Apple", "tag": "Apple", "layer": "Collectables", "position": {"z": 4}},
         {"id": 3, "name": "Hidden", "active": false,
          "children": [{"name": "Deep", "scale": {"y": 3}}]}
       ]},
      {"id": 4, "name": "Loose", "parent": 3, "position": [0, 1, 0], "rotation": {"x": 30}},
      {"name": "Plain"}
    ]})json");
    ASSERT_EQ(world.LoadSceneNow("level"), std::nullopt);

    // The file lists three objects at the top level, but "Loose" names id 3 as its parent and so
    // ends up under Hidden. That leaves Track and Plain as roots.
    ASSERT_EQ(world.rootTransforms().size(), 2u);
    GameObject* track = world.Find("Track");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->tag, "Ground");
    EXPECT_EQ(track->layer, 3);
    EXPECT_TRUE(math::ApproxEqual(track->transform().localPosition(), Vec3(1, 2, 3)));
    EXPECT_TRUE(math::ApproxEqual(track->transform().localRotation(), math::FromEuler({0, 90, 0})));
    EXPECT_TRUE(math::ApproxEqual(track->transform().localScale(), Vec3(2)));

    GameObject* apple = world.FindByPath("Track/Apple");
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(apple->tag, "Apple");
    EXPECT_EQ(apple->layer, 9);
    // The object form names only z, so x and y stay at the default 0.
    EXPECT_TRUE(math::ApproxEqual(apple->transform().localPosition(), Vec3(0, 0, 4)));
    // The parent's rotation and scale carry the child: local +z becomes world +x, twice as far.
    EXPECT_TRUE(math::ApproxEqual(apple->transform().position(), Vec3(1 + 8, 2, 3), 1e-3f));

    GameObject* hidden = world.FindByPath("Track/Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(world.Find("Hidden"), nullptr);  // Find sees active objects only
    GameObject* deep = world.FindByPath("Track/Hidden/Deep");
    ASSERT_NE(deep, nullptr);
    // Being inactive is not copied down: Deep keeps its own flag set and is inactive only through
    // its parent, so the two queries must differ.
    EXPECT_TRUE(deep->activeSelf());
    EXPECT_FALSE(deep->activeInHierarchy());
    // Scale members the file leaves out stay at 1, not 0.
    EXPECT_TRUE(math::ApproxEqual(deep->transform().localScale(), Vec3(1, 3, 1)));

    // A flat "parent" keeps the entry's own local placement.
    GameObject* loose = world.FindByPath("Track/Hidden/Loose");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->transform().parent(), &hidden->transform());
    EXPECT_TRUE(math::ApproxEqual(loose->transform().localPosition(), Vec3(0, 1, 0)));
    EXPECT_TRUE(math::ApproxEqual(loose->transform().localRotation(), math::FromEuler({30, 0, 0})));

    GameObject* plain = world.Find("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->tag, "Untagged");
    EXPECT_EQ(plain->layer, 0);
    // Track, Apple, Hidden, Deep, Loose and Plain. Another total would mean an entry was dropped
    // or built twice, for instance by placing Loose both as a root and as a child.
    EXPECT_EQ(world.objectCount(), 6u);
}

TEST_F(SceneDataTest, FieldsOfEveryKindReadBack) {
    // Written before the scene is loaded, because the "spawn" field names this template and the
    // load has to resolve it.
    content.Template("Fx/Crunch", R"json({"name": "Crunch"})json");
    content.Scene("fields", R"json({"objects": [
      {"id": 1, "name": "Canvas", "children": [
        {"id": 2, "name": "Menu", "components": [{"type": "SceneTestTarget"}]}
      ]},
      {"id": 3, "name": "Holder", "components": [{"type": "SceneTestAllFields",
        "flag": true, "count": -2147483648, "lowest": 2147483647, "speed": 2, "precise": 0.125,
        "text": "你好", "size": [1, 2], "offset": {"x": 1, "y": 2, "z": 3}, "partial": {"y": 0.5},
        "turn": [0, 90, 0],
        "rgb": [0.5, 0.25, 1], "rgba": [0, 0, 0, 0.5], "hex": "#FF8000", "hexAlpha": "#00ff0080",
        "moodByInt": 2, "moodByName": "Angry", "small": 255,
        "byId": 2, "byRefObject": {"ref": 1}, "byPath": {"path": "Canvas/Menu"},
        "inScene": {"scene": "Canvas/Menu"}, "nothing": null,
        "targetById": 2, "targetByPath": {"path": "Canvas/Menu"}, "targetInScene": {"scene": "Canvas/Menu"},
        "numbers": [3, 1, 2], "switches": [true, false, true], "words": ["a", "b"],
        "objects": [1, {"path": "Canvas/Menu"}, null],
        "points": [{"at": [1, 0, 0], "weight": 4}, {"label": "second"}],
        "point": {"at": {"y": 9}, "weight": 7, "label": "p"},
        "onClick": {"target": 2, "component": "SceneTestTarget", "op": "Add", "arg": 5},
        "spawn": "Fx/Crunch", "noSpawn": null, "clip": "Audio/Bite"}]}
    ]})json");
    // Created before the load so that it catches messages from it. The check for no lines matters
    // as much as the values: a field that is skipped with a warning would fail here.
    CaptureLogSink log;
    ASSERT_EQ(world.LoadSceneNow("fields"), std::nullopt);
    EXPECT_TRUE(log.lines().empty());

    auto* f = world.FindObjectOfType<SceneTestAllFields>();
    ASSERT_NE(f, nullptr);
    GameObject* canvas = world.Find("Canvas");
    GameObject* menu = world.FindByPath("Canvas/Menu");
    auto* target = menu->GetComponent<SceneTestTarget>();

    EXPECT_TRUE(f->flag);
    EXPECT_EQ(f->count, INT32_MIN);
    EXPECT_EQ(f->lowest, INT32_MAX);
    EXPECT_FLOAT_EQ(f->speed, 2.0f);
    EXPECT_DOUBLE_EQ(f->precise, 0.125);
    EXPECT_EQ(f->text, "你好");
    EXPECT_EQ(f->size, Vec2(1, 2));
    EXPECT_EQ(f->offset, Vec3(1, 2, 3));
    EXPECT_EQ(f->partial, Vec3(7, 0.5f, 9));  // the object form leaves unnamed members alone
    EXPECT_TRUE(math::ApproxEqual(f->turn, math::FromEuler({0, 90, 0})));
    // Three numbers leave alpha at 1; the next field gives four and sets it.
    EXPECT_EQ(f->rgb, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(f->rgba, (Color{0, 0, 0, 0.5f}));
    // Hex digits are read in pairs as bytes: 80 is 128, so "#FF8000" is (255, 128, 0). With eight
    // digits the last pair is alpha, again 128 for the field below.
    EXPECT_EQ(f->hex, Color::FromRgb8(255, 128, 0));
    EXPECT_EQ(f->hexAlpha, Color::FromRgb8(0, 255, 0, 128));
    EXPECT_EQ(f->moodByInt, SceneTestMood::Sleepy);
    EXPECT_EQ(f->moodByName, SceneTestMood::Angry);
    EXPECT_EQ(static_cast<int>(f->small), 255);

    EXPECT_EQ(f->byId.get(), menu);
    EXPECT_EQ(f->byRefObject.get(), canvas);
    EXPECT_EQ(f->byPath.get(), menu);
    EXPECT_EQ(f->inScene.get(), menu);  // the scene being loaded, not the one before it
    EXPECT_EQ(f->nothing.get(), nullptr);
    EXPECT_EQ(f->targetById.get(), target);
    EXPECT_EQ(f->targetByPath.get(), target);
    EXPECT_EQ(f->targetInScene.get(), target);

    EXPECT_EQ(f->numbers, (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(f->switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(f->words, (std::vector<std::string>{"a", "b"}));
    // Fatal on purpose: the lines below index the list and would read past its end if it were
    // shorter.
    ASSERT_EQ(f->objects.size(), 3u);
    EXPECT_EQ(f->objects[0].get(), canvas);
    EXPECT_EQ(f->objects[1].get(), menu);
    // A null in a list keeps its place as an empty reference, so later entries would not move up.
    EXPECT_EQ(f->objects[2].get(), nullptr);
    ASSERT_EQ(f->points.size(), 2u);
    EXPECT_EQ(f->points[0].at, Vec3(1, 0, 0));
    EXPECT_EQ(f->points[0].weight, 4);
    EXPECT_EQ(f->points[1].label, "second");
    EXPECT_EQ(f->point.at, Vec3(0, 9, 0));
    EXPECT_EQ(f->point.weight, 7);
    EXPECT_EQ(f->point.label, "p");

    EXPECT_EQ(f->onClick.target.get(), menu);
    EXPECT_EQ(f->onClick.component, "SceneTestTarget");
    EXPECT_EQ(f->onClick.op, "Add");
    ASSERT_TRUE(f->spawn);
    EXPECT_EQ(f->spawn.path, "Fx/Crunch");
    EXPECT_EQ(f->spawn->name(), "Crunch");
    // Compares pointers: the field and a later Load by the same path must share one template and
    // not hold two copies.
    EXPECT_EQ(f->spawn.tmpl, world.resources().Load("Fx/Crunch"));
    EXPECT_FALSE(f->noSpawn);
    EXPECT_EQ(f->clip.path, "Audio/Bite");
}

TEST_F(SceneDataTest, TypesBuiltOnARegisteredBaseShareItsFieldsAndOperations) {
    content.Scene("panel", R"json({"objects": [
      {"id": 1, "name": "Shop", "components": [{"type": "SceneTestPanel", "alpha": 0.5, "title": "Shop"}]},
      {"id": 2, "name": "Star", "components": [{"type": "SceneTestBadge", "alpha": 0.25, "count": 3}]},
      {"name": "Opener", "components": [{"type": "SceneTestWidgetUser", "widget": 1}]}
    ]})json");
    ASSERT_EQ(world.LoadSceneNow("panel"), std::nullopt);
    auto* panel = world.Find("Shop")->GetComponent<SceneTestPanel>();
    auto* badge = world.Find("Star")->GetComponent<SceneTestBadge>();
    EXPECT_FLOAT_EQ(panel->alpha, 0.5f);
    EXPECT_EQ(panel->title, "Shop");
    EXPECT_FLOAT_EQ(badge->alpha, 0.25f);
    EXPECT_EQ(badge->count, 3);
    EXPECT_EQ(world.Find("Opener")->GetComponent<SceneTestWidgetUser>()->widget.get(), panel);

    // One registration of the base's field serves both types.
    const TypeInfo* panelType = TypeRegistry::Find("SceneTestPanel");
    const TypeInfo* badgeType = TypeRegistry::Find("SceneTestBadge");
    ASSERT_NE(panelType->FindField("alpha"), nullptr);
    // Compares the FieldInfo addresses, not the contents, so two equal but separate registrations
    // would fail.
    EXPECT_EQ(panelType->FindField("alpha"), badgeType->FindField("alpha"));
    EXPECT_EQ(panelType->fields.size(), 1u);

    // The panel runs the base's operation; the badge's own operation of that name hides it.
    EXPECT_TRUE(CallOperation(*panel, "Hide", {}));
    EXPECT_TRUE(CallOperation(*badge, "Hide", {}));
    EXPECT_EQ(panel->hides, 1);
    EXPECT_EQ(badge->hides, 0);
    EXPECT_EQ(badge->badgeHides, 1);
}

TEST_F(SceneDataTest, ObjectsNestedToTheLimitLoad) {
    // 256 levels in one file, and 256 across a template copied in at level 101.
    content.Scene("deep", "{\"objects\": [" + scenetest::Chain(255) + "]}");
    content.Template("Tower", scenetest::Chain(155));
    content.Scene("deepCopy", "{\"objects\": [" + scenetest::Chain(100, R"({"template": "Tower"})") + "]}");
    // Both scenes reach the same depth by different routes. Chain(255) ends in a leaf at level
    // 256. In the other, 100 levels come first and the template adds 156, its Chain(155) plus
    // leaf, which is 256 again.
    for (const char* scene : {"deep", "deepCopy"}) {
        ASSERT_EQ(world.LoadSceneNow(scene), std::nullopt) << scene;
        GameObject* leaf = world.Find("Leaf");
        ASSERT_NE(leaf, nullptr) << scene;
        // Starts at 1 to count the leaf itself; the walk then adds one for each ancestor and stops
        // after the root, whose parent is null.
        int depth = 1;
        for (Transform* t = leaf->transform().parent(); t; t = t->parent()) ++depth;
        EXPECT_EQ(depth, 256) << scene;
    }
}

TEST_F(SceneDataTest, ComponentsKeepFileOrderAndEnabledFlags) {
    content.Scene("two", R"json({"objects": [
      {"name": "Both", "components": [
        {"type": "SceneTestEcho", "enabled": false},
        {"type": "SceneTestTarget", "total": 4}
      ]}
    ]})json");
    ASSERT_EQ(world.LoadSceneNow("two"), std::nullopt);
    GameObject* both = world.Find("Both");
    ASSERT_EQ(both->components().size(), 2u);
    EXPECT_EQ(both->components()[0]->typeName(), "SceneTestEcho");
    EXPECT_FALSE(both->components()[0]->enabled());
    // The object is active, so this is false because of the component's own flag. The second
    // component on the same object stays active, which shows that the flag isn't shared.
    EXPECT_FALSE(both->components()[0]->isActiveAndEnabled());
    EXPECT_TRUE(both->components()[1]->isActiveAndEnabled());
    EXPECT_EQ(both->GetComponent<SceneTestTarget>()->total, 4);
}

TEST_F(SceneDataTest, BindingsCallTheNamedOperationWithTheirArgument) {
    // The arguments vary on purpose: a number and a numeric string for an int, an integer for a
    // float, no argument for Ping, and an enum by number and by name. The targets are given by id,
    // path and scene path.
    content.Scene("ui", R"json({"objects": [
      {"id": 1, "name": "Score", "components": [{"type": "SceneTestTarget"}]},
      {"name": "Button", "components": [{"type": "SceneTestButton", "clicks": [
        {"target": 1, "component": "SceneTestTarget", "op": "Add", "arg": 3},
        {"target": 1, "component": "SceneTestTarget", "op": "Add", "arg": "4"},
        {"target": 1, "component": "SceneTestTarget", "op": "SetOn", "arg": true},
        {"target": 1, "component": "SceneTestTarget", "op": "SetLevel", "arg": 2},
        {"target": {"path": "Score"}, "component": "SceneTestTarget", "op": "Say", "arg": "go"},
        {"target": {"scene": "Score"}, "component": "SceneTestTarget", "op": "Ping"},
        {"target": 1, "component": "SceneTestTarget", "op": "SetMood", "arg": 1},
        {"target": 1, "component": "SceneTestTarget", "op": "SetMood", "arg": "Sleepy"}
      ]}]}
    ]})json");
    ASSERT_EQ(world.LoadSceneNow("ui"), std::nullopt);
    auto* score = world.Find("Score")->GetComponent<SceneTestTarget>();
    auto* button = world.Find("Button")->GetComponent<SceneTestButton>();
    // Fatal, since the end of the test indexes this list.
    ASSERT_EQ(button->clicks.size(), 8u);

    button->Click();
    EXPECT_EQ(score->total, 7);
    EXPECT_TRUE(score->on);
    EXPECT_FLOAT_EQ(score->level, 2.0f);
    EXPECT_EQ(score->said, "go");
    EXPECT_EQ(score->pings, 1);
    EXPECT_EQ(score->mood, SceneTestMood::Sleepy);

    // Once the target is gone a binding reports it and calls nothing.
    world.Destroy(&score->gameObject());
    // Destroy takes full effect when the frame runs, so the frame is needed before the binding
    // finds its target gone. `score` points to a dead component from here on and must not be used.
    world.Frame();
    // Opened after the frame, so the single warning counted below comes from Invoke and not from
    // the destruction.
    CaptureLogSink log;
    EXPECT_FALSE(button->clicks[0].Invoke());
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}

TEST_F(SceneDataTest, OperationsByName) {
    GameObject& o = world.CreateObject("Both");
    auto* target = o.AddComponent<SceneTestTarget>();
    auto* echo = o.AddComponent<SceneTestEcho>();

    EXPECT_TRUE(CallOperation(*target, "Add", int32_t{2}));
    EXPECT_TRUE(CallOperation(*target, "SetOn", true));
    EXPECT_TRUE(CallOperation(*target, "SetLevel", int32_t{3}));  // an int fits a float argument
    EXPECT_TRUE(CallOperation(*target, "Say", std::string("hi")));
    EXPECT_EQ(target->total, 2);
    EXPECT_TRUE(target->on);
    EXPECT_FLOAT_EQ(target->level, 3.0f);
    EXPECT_EQ(target->said, "hi");

    // An enum operation takes a value's name as well as its number; a name the enum lacks does not fit.
    EXPECT_TRUE(CallOperation(*target, "SetMood", std::string("Sleepy")));
    EXPECT_EQ(target->mood, SceneTestMood::Sleepy);
    // The argument is text, but as digits it is taken as the value's number: "1" gives Angry.
    EXPECT_TRUE(CallOperation(*target, "SetMood", std::string("1")));
    EXPECT_EQ(target->mood, SceneTestMood::Angry);

    {
        CaptureLogSink log;
        EXPECT_FALSE(CallOperation(*target, "Add", std::string("lots")));
        EXPECT_FALSE(CallOperation(*target, "SetMood", std::string("Bitter")));
        // One warning for each of the two refused calls. Both must also leave the target as it
        // was, which the checks on mood and total after this block confirm.
        EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
    }
    EXPECT_EQ(target->mood, SceneTestMood::Angry);
    EXPECT_FALSE(CallOperation(*target, "NoSuchOp", {}));
    EXPECT_EQ(target->total, 2);

    // Returns how many components ran the operation. Both components on the object have a "Ping",
    // so the answer is 2 and each counter moves once.
    EXPECT_EQ(CallOperationOnObject(o, "Ping", {}), 2);
    EXPECT_EQ(target->pings, 1);
    EXPECT_EQ(echo->pings, 1);
}

}  // namespace
