// The resource store: templates by path, copies with fresh ids and their placement, nested templates with
// values on top, and the order of a copy's creation and enable hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFolder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Resources.h"

using namespace engine;

namespace {
// Loads object templates from JSON and instantiates them in a live World, with three small
// components as probes: one holds data and a template to spawn, one holds references, one reports
// its lifecycle hooks. Those reports go through Note to this pointer, which the fixture aims at
// its own vector while a test runs and clears afterwards. A test usually writes files into the
// content folder, loads a template through the world's resource store, instantiates it, and
// compares the copy or the journal with what the JSON asked for.
std::vector<std::string>* g_hooks = nullptr;
// Without a live fixture the pointer is null and the note is dropped.
void Note(const std::string& s) {
    if (g_hooks) g_hooks->push_back(s);
}
}  // namespace

class SceneTestPart : public Component {
public:
    int32_t power = 0;
    // Written in JSON as a template path; once loaded, `tmpl` shares the stored template and
    // dereferencing the field gives something to instantiate.
    Prefab again;
};

GOBBLE_REGISTER(SceneTestPart) {
    type.Field("power", &SceneTestPart::power).Field("again", &SceneTestPart::again);
}

// Points at other objects of its own template.
class SceneTestLink : public Component {
public:
    // The JSON may give an id (2) or a path that starts at the template's root name ("Lamp/Bulb");
    // both are looked up within the copy.
    Ref<GameObject> target;
    // The JSON names an object, and the reference lands on that object's component of this type.
    Ref<SceneTestPart> part;
    // The {"scene": ...} form looks in the world instead of in the copy.
    Ref<GameObject> outside;
};

GOBBLE_REGISTER(SceneTestLink) {
    type.Field("target", &SceneTestLink::target)
        .Field("part", &SceneTestLink::part)
        .Field("outside", &SceneTestLink::outside);
}

// Writes its hooks into the journal. At Awake it also notes whether its object's children (named in
// `expect`) are all there already.
class SceneTestHooks : public Component {
public:
    std::string label;
    // Paths are relative to this object, so "A/B" means a grandchild.
    std::vector<std::string> expect;
    Prefab spawn;
    void Awake() override {
        std::string missing;
        for (const auto& path : expect) {
            Transform* t = transform().Find(path);
            // A child counts as present only when its own SceneTestHooks is attached too, so
            // objects created ahead of their components would be reported as missing.
            if (!t || !t->gameObject().GetComponent<SceneTestHooks>()) missing += " " + path;
        }
        // A bare "root.Awake" in the journal therefore proves that every expected child was found;
        // a gap would read "root.Awake missing A/B" and fail the comparison.
        Note(label + ".Awake" + (missing.empty() ? "" : " missing" + missing));
        if (spawn) {
            // The copy becomes a child of this object while this Awake is still running. The note
            // below comes after the call, so its place in the journal shows which of the copy's
            // hooks ran inside it.
            GameObject* copy = Instantiate(world(), *spawn, &transform());
            Note(label + ".Awake spawned " + (copy ? copy->name : "nothing") + " with " +
                 std::to_string(copy ? copy->transform().childCount() : -1) + " children");
        }
    }
    void OnEnable() override { Note(label + ".OnEnable"); }
    void Start() override { Note(label + ".Start"); }
};

GOBBLE_REGISTER(SceneTestHooks) {
    type.Field("label", &SceneTestHooks::label)
        .Field("expect", &SceneTestHooks::expect)
        .Field("spawn", &SceneTestHooks::spawn);
}
GOBBLE_REGISTER_AT_LOAD(SceneTestPart, SceneTestLink, SceneTestHooks);

namespace {

// Member order matters here. The world is built from `content`, so it must be declared after it,
// and destruction runs in reverse: the world goes first, then the folder it reads, then the
// journal.
class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() { g_hooks = &hooks; }
    // This body runs before the members are destroyed, so hooks fired while the world is torn down
    // are dropped, and no pointer to a dead vector is left for the next test.
    ~ResourcesTest() override { g_hooks = nullptr; }

    // Gives null when the path is refused, the file is missing or its content is not a usable
    // template.
    std::shared_ptr<const Template> Load(const std::string& path) { return world.resources().Load(path); }

    std::vector<std::string> hooks;
    scenetest::ContentFolder content;
    World world{content.Options()};
};

TEST_F(ResourcesTest, TemplatesLoadByPathOnceAndOnlyFromTheContentFolder) {
    content.Template("NewLevelsMain/Level3", R"json({"name": "Level3"})json");
    content.Template("a/b", R"json({"name": "B"})json");
    content.Template("Scenic", R"json({"objects": []})json");
    content.Template("List", R"json([1, 2])json");
    // Sits one level above resources/, so "../Outside" names a file that exists and its refusal
    // can't be put down to a missing file.
    content.Write("Outside.json", R"json({"name": "Outside"})json");
    CaptureLogSink log;

    auto first = Load("NewLevelsMain/Level3");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->path(), "NewLevelsMain/Level3");
    // `first` is still held during the second load, so equal addresses mean one shared template
    // and not a new one at a reused address.
    EXPECT_EQ(first.get(), Load("NewLevelsMain/Level3").get());

    EXPECT_EQ(Load("NewLevelsMain/Level99"), nullptr);
    EXPECT_EQ(Load("Scenic"), nullptr);  // a scene file is not an object template
    EXPECT_EQ(Load("List"), nullptr);
    EXPECT_NE(Load("a/b"), nullptr);
    // "a/b" has just loaded, so "a//b", "a/./b" and "./a/b" are refused for their spelling alone:
    // one template has one accepted path.
    for (const char* unsafe : {"../Outside", "resources/../../Outside", "/etc/passwd", "a//b", "a/./b",
                               "./a/b", "a/b/", "", "a\\b"}) {
        EXPECT_EQ(Load(unsafe), nullptr) << unsafe;
    }
    // Every refusal above is silent, and the caller learns of it only through the null. Text that
    // doesn't parse is treated differently, as the next test shows.
    EXPECT_TRUE(log.lines().empty());
    // Loading a template puts no object into the world; only instantiating does.
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(ResourcesTest, ABrokenTemplateFileLogsOneErrorNamingFileAndLine) {
    content.Template("Bad", "{\n  \"name\": \"Bad\",\n  oops\n}");
    CaptureLogSink log;
    EXPECT_EQ(Load("Bad"), nullptr);
    auto errors = log.Texts(LogLevel::Error);
    // An assert, not an expect, because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Bad.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("line 3"), std::string::npos) << errors[0];
}

TEST_F(ResourcesTest, TemplateRootIsReadableWithoutACopy) {
    content.Template("Bricks/Mold", R"json({"name": "Brick", "tag": "wall", "position": [1, 2, 3],
        "rotation": [0, 90, 0], "scale": [0.5, 0.25, 2], "components": [{"type": "SceneTestPart"}]})json");
    // An empty object is a valid template; its name, tag and scale then come from the defaults
    // checked below.
    content.Template("Bare", R"json({})json");
    auto mold = Load("Bricks/Mold");
    ASSERT_NE(mold, nullptr);
    EXPECT_EQ(mold->name(), "Brick");
    EXPECT_EQ(mold->tag(), "wall");
    EXPECT_EQ(mold->localPosition(), Vec3(1, 2, 3));
    // The rotation is computed from Euler angles in degrees and needs a tolerance; the positions
    // and scales here are exact in binary.
    EXPECT_TRUE(math::ApproxEqual(mold->localRotation(), math::FromEuler({0, 90, 0})));
    EXPECT_EQ(mold->localScale(), Vec3(0.5f, 0.25f, 2));
    auto bare = Load("Bare");
    EXPECT_EQ(bare->name(), "GameObject");
    EXPECT_EQ(bare->tag(), "Untagged");
    EXPECT_EQ(bare->localScale(), Vec3(1));
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(ResourcesTest, AVariantTemplateReadsWhatItDoesNotSetFromItsBase) {
    content.Template("Levels/Base", R"json({"name": "Level", "tag": "RightPath", "position": [1, 2, 3],
        "rotation": [0, 90, 0], "scale": [2, 2, 2]})json");
    // An object-style position replaces only the axes it names: {"y": 5} over [1, 2, 3] gives (1,
    // 5, 3). An array, like the scale, replaces all three.
    content.Template("Levels/Variant",
                     R"json({"template": "Levels/Base", "position": {"y": 5}, "scale": [1, 1, 3]})json");
    auto variant = Load("Levels/Variant");
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->name(), "Level");
    EXPECT_EQ(variant->tag(), "RightPath");
    EXPECT_EQ(variant->localPosition(), Vec3(1, 5, 3));
    EXPECT_TRUE(math::ApproxEqual(variant->localRotation(), math::FromEuler({0, 90, 0})));
    EXPECT_EQ(variant->localScale(), Vec3(1, 1, 3));

    GameObject* copy = Instantiate(world, *variant);
    ASSERT_NE(copy, nullptr);
    // What the template reports without a copy must be what a copy really gets, inherited values
    // included.
    EXPECT_EQ(copy->name, variant->name());
    EXPECT_EQ(copy->tag, variant->tag());
    EXPECT_EQ(copy->transform().localPosition(), variant->localPosition());
    EXPECT_EQ(copy->transform().localScale(), variant->localScale());
}

TEST_F(ResourcesTest, EachCopysReferencesStayInsideThatCopy) {
    // Must exist before the copies are made, since their `outside` reference looks it up in the
    // world.
    world.CreateObject("Player");
    content.Template("Kit", R"json({"id": 1, "name": "Kit", "components": [
        {"type": "SceneTestLink", "target": 2, "part": {"path": "Kit/Arm/Hand"}, "outside": {"scene": "Player"}}],
      "children": [
        {"id": 2, "name": "Arm", "children": [{"name": "Hand", "components": [{"type": "SceneTestPart"}]}]}
      ]})json");
    auto kit = Load("Kit");
    GameObject* a = Instantiate(world, *kit);
    GameObject* b = Instantiate(world, *kit);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a->instanceId(), b->instanceId());
    // Player, plus two copies of Kit, Arm and Hand: 1 + 2 * 3 = 7.
    EXPECT_EQ(world.objectCount(), 1u + 2 * 3);

    for (GameObject* copy : {a, b}) {
        auto* link = copy->GetComponent<SceneTestLink>();
        ASSERT_NE(link, nullptr);
        // Compared by address, because both copies have an Arm and a name would not tell them
        // apart.
        EXPECT_EQ(link->target.get(), &copy->transform().Find("Arm")->gameObject());
        EXPECT_EQ(link->part.get(),
                  copy->transform().Find("Arm/Hand")->gameObject().GetComponent<SceneTestPart>());
        EXPECT_EQ(link->outside.get(), world.Find("Player"));
    }
    world.Destroy(a);
    // The frame lets the destruction take effect. If the second copy had pointed into the first,
    // its target would now be gone.
    world.Frame();
    EXPECT_EQ(b->GetComponent<SceneTestLink>()->target.get(), &b->transform().Find("Arm")->gameObject());
}

TEST_F(ResourcesTest, CopiesArePlacedAsAsked) {
    content.Template("Boss", R"json({"name": "Boss", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "scale": [2, 2, 2], "children": [{"name": "Head", "position": [0, 1, 0]}]})json");
    auto boss = Load("Boss");
    GameObject& spawner = world.CreateObject("Spawner");
    spawner.transform().SetPosition({10, 0, 0});
    spawner.transform().SetEulerAngles({0, 180, 0});
    // Offset, half turn and uneven scale together make local and world placement differ, so mixing
    // them up can't pass unnoticed.
    spawner.transform().SetLocalScale({3, 1, 0.5f});
    const Quat templateTurn = math::FromEuler({0, 90, 0});

    // No parent: the template's placement as a root.
    GameObject* loose = Instantiate(world, *boss);
    EXPECT_EQ(loose->transform().parent(), nullptr);
    EXPECT_TRUE(math::ApproxEqual(loose->transform().position(), Vec3(1, 2, 3)));
    EXPECT_TRUE(math::ApproxEqual(loose->transform().rotation(), templateTurn));
    EXPECT_TRUE(math::ApproxEqual(loose->transform().localScale(), Vec3(2)));
    // The root's scale of 2 stretches Head's offset (0, 1, 0) to (0, 2, 0), a turn about y leaves
    // it alone, and adding (1, 2, 3) gives (1, 4, 3).
    EXPECT_TRUE(math::ApproxEqual(loose->transform().Find("Head")->position(), Vec3(1, 4, 3)));

    // Under a parent, keeping the template's local placement.
    GameObject* child = Instantiate(world, *boss, &spawner.transform());
    EXPECT_EQ(child->transform().parent(), &spawner.transform());
    EXPECT_TRUE(math::ApproxEqual(child->transform().localPosition(), Vec3(1, 2, 3)));
    EXPECT_TRUE(math::ApproxEqual(child->transform().localRotation(), templateTurn));
    EXPECT_TRUE(math::ApproxEqual(child->transform().localScale(), Vec3(2)));
    // By hand: (1, 2, 3) scaled by (3, 1, 0.5) is (3, 2, 1.5), the half turn makes it (-3, 2,
    // -1.5), and the spawner's offset gives (7, 2, -1.5).
    EXPECT_TRUE(
        math::ApproxEqual(child->transform().position(), spawner.transform().TransformPoint({1, 2, 3})));

    // At a world pose, then made a child of a rotated, unevenly scaled parent keeping that pose.
    const Vec3 where(4, 5, 6);
    const Quat turn = math::FromEuler({10, 45, 0});
    GameObject* posed = Instantiate(world, *boss, InstantiateParams{&spawner.transform(), where, turn});
    EXPECT_EQ(posed->transform().parent(), &spawner.transform());
    // The world position passes through the parent's rotation and scale and back, so rounding
    // calls for a wider tolerance than elsewhere.
    EXPECT_TRUE(math::ApproxEqual(posed->transform().position(), where, 1e-3f));
    EXPECT_TRUE(math::ApproxEqual(posed->transform().rotation(), turn));
    // Only position and rotation are kept in world terms; the local scale stays the template's and
    // is not adjusted for the parent's.
    EXPECT_TRUE(math::ApproxEqual(posed->transform().localScale(), Vec3(2)));

    GameObject* posedRoot = Instantiate(world, *boss, InstantiateParams{nullptr, where, turn});
    EXPECT_EQ(posedRoot->transform().parent(), nullptr);
    EXPECT_TRUE(math::ApproxEqual(posedRoot->transform().position(), where));
    EXPECT_TRUE(math::ApproxEqual(posedRoot->transform().rotation(), turn));

    // A rotation alone leaves the template's position where it was.
    GameObject* turned = Instantiate(world, *boss, InstantiateParams{nullptr, std::nullopt, turn});
    EXPECT_TRUE(math::ApproxEqual(turned->transform().position(), Vec3(1, 2, 3)));
    EXPECT_TRUE(math::ApproxEqual(turned->transform().rotation(), turn));
}

TEST_F(ResourcesTest, InstantiateComponentReturnsTheCopysComponent) {
    content.Template("Fx/Burst",
                     R"json({"name": "Burst", "components": [{"type": "SceneTestPart", "power": 3}]})json");
    auto burst = Load("Fx/Burst");
    SceneTestPart* part = InstantiateComponent<SceneTestPart>(world, *burst);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->power, 3);
    EXPECT_EQ(part->gameObject().name, "Burst");
    // The template itself is fine but has no such component, and that is reported as null.
    EXPECT_EQ(InstantiateComponent<SceneTestLink>(world, *burst), nullptr);
}

TEST_F(ResourcesTest, NestedTemplateEntriesTakeTheEntrysValuesOnTop) {
    content.Template("Lamp",
                     R"json({"name": "Lamp", "tag": "Light", "position": [0, 3, 0], "scale": [1, 2, 1],
        "components": [{"type": "SceneTestPart", "power": 1}, {"type": "SceneTestLink", "target": {"path": "Lamp/Bulb"}}],
        "children": [{"name": "Bulb"}]})json");
    // Target 7 is an id given to the second Lamp entry in this file, not one found inside Lamp's
    // own file.
    content.Template("Room", R"json({"name": "Room", "components": [{"type": "SceneTestLink", "target": 7}],
      "children": [
        {"template": "Lamp", "name": "LampA", "position": {"x": 1}, "active": false,
         "components": [{"type": "SceneTestPart", "power": 5, "enabled": false}, {"type": "SceneTestHooks"}],
         "children": [{"name": "Shade"}]},
        {"template": "Lamp", "id": 7}
      ]})json");
    auto room = Load("Room");
    GameObject* r = Instantiate(world, *room);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->transform().childCount(), 2);

    GameObject& a = r->transform().GetChild(0)->gameObject();
    EXPECT_EQ(a.name, "LampA");
    EXPECT_EQ(a.tag, "Light");
    EXPECT_FALSE(a.activeSelf());
    // The entry sets x only; y = 3 and z = 0 come from Lamp.
    EXPECT_TRUE(math::ApproxEqual(a.transform().localPosition(), Vec3(1, 3, 0)));
    EXPECT_TRUE(math::ApproxEqual(a.transform().localScale(), Vec3(1, 2, 1)));
    // The template's own component takes the override; a new type is added after the template's.
    ASSERT_EQ(a.GetComponents<SceneTestPart>().size(), 1u);
    EXPECT_EQ(a.GetComponent<SceneTestPart>()->power, 5);
    EXPECT_FALSE(a.GetComponent<SceneTestPart>()->enabled());
    // Lamp's SceneTestPart and SceneTestLink, plus the SceneTestHooks the entry adds.
    ASSERT_EQ(a.components().size(), 3u);
    EXPECT_NE(a.GetComponent<SceneTestHooks>(), nullptr);
    EXPECT_NE(a.transform().Find("Bulb"), nullptr);
    EXPECT_NE(a.transform().Find("Shade"), nullptr);
    // The lamp's own path reference resolves in its own copy, whatever the entry renamed it to.
    EXPECT_EQ(a.GetComponent<SceneTestLink>()->target.get(), &a.transform().Find("Bulb")->gameObject());

    GameObject& b = r->transform().GetChild(1)->gameObject();
    EXPECT_EQ(b.name, "Lamp");
    EXPECT_TRUE(math::ApproxEqual(b.transform().localPosition(), Vec3(0, 3, 0)));
    // Still 1: the first entry's 5 went into its own copy and did not leak into the shared Lamp
    // template.
    EXPECT_EQ(b.GetComponent<SceneTestPart>()->power, 1);
    EXPECT_EQ(b.GetComponent<SceneTestLink>()->target.get(), &b.transform().Find("Bulb")->gameObject());
    EXPECT_EQ(r->GetComponent<SceneTestLink>()->target.get(), &b);  // the entry's id names the copy
}

TEST_F(ResourcesTest, ATemplateInASceneSeesTheNewScene) {
    // Canvas comes after the Layout entry in the scene below, so this reference can resolve only
    // once all of the scene's objects exist.
    content.Template("Layout", R"json({"name": "Layout", "components": [
        {"type": "SceneTestLink", "outside": {"scene": "Canvas/Popup"}}]})json");
    content.Scene("game", R"json({"objects": [
      {"id": 1, "name": "Loader"},
      {"template": "Layout", "parent": 1, "position": [0, 0, 5]},
      {"name": "Canvas", "children": [{"name": "Popup"}]}
    ]})json");
    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    GameObject* layout = world.FindByPath("Loader/Layout");
    ASSERT_NE(layout, nullptr);
    // The entry's position replaces the template's and is local to Loader, the parent it names by
    // id.
    EXPECT_TRUE(math::ApproxEqual(layout->transform().localPosition(), Vec3(0, 0, 5)));
    EXPECT_EQ(layout->GetComponent<SceneTestLink>()->outside.get(), world.FindByPath("Canvas/Popup"));
}

TEST_F(ResourcesTest, ACopyIsFullyBuiltAndAwakeBeforeAnyEnable) {
    content.Template("Tree", R"json({"name": "Tree", "components": [
        {"type": "SceneTestHooks", "label": "root", "expect": ["A", "A/B", "C"]}],
      "children": [
        {"name": "A", "components": [{"type": "SceneTestHooks", "label": "a", "expect": ["B"]}],
         "children": [{"name": "B", "components": [{"type": "SceneTestHooks", "label": "b"}]}]},
        {"name": "C", "components": [{"type": "SceneTestHooks", "label": "c"}]}
      ]})json");
    // The temporary shared_ptr lives to the end of the statement, so the template stays valid for
    // the whole call.
    GameObject* tree = Instantiate(world, *Load("Tree"));
    ASSERT_NE(tree, nullptr);
    // Two full passes, each parent first and children in file order. None of the Awake lines says
    // "missing", so even the root, which wakes first, saw its grandchild.
    EXPECT_EQ(hooks, (std::vector<std::string>{"root.Awake", "a.Awake", "b.Awake", "c.Awake", "root.OnEnable",
                                               "a.OnEnable", "b.OnEnable", "c.OnEnable"}));
    // Cleared so that the next comparison shows only what the frame adds: Start waits for it and
    // is not part of instantiating.
    hooks.clear();
    world.Frame();
    EXPECT_EQ(hooks, (std::vector<std::string>{"root.Start", "a.Start", "b.Start", "c.Start"}));
}

TEST_F(ResourcesTest, AnInstantiateInsideAwakeRunsTheCopysPassesBeforeReturning) {
    content.Template("Egg", R"json({"name": "Egg", "components": [{"type": "SceneTestHooks", "label": "egg"}],
      "children": [{"name": "Yolk", "components": [{"type": "SceneTestHooks", "label": "yolk"}]}]})json");
    content.Template("Nest", R"json({"name": "Nest", "components": [
        {"type": "SceneTestHooks", "label": "nest", "spawn": "Egg"}],
      "children": [{"name": "Twig", "components": [{"type": "SceneTestHooks", "label": "twig"}]}]})json");
    GameObject* nest = Instantiate(world, *Load("Nest"));
    ASSERT_NE(nest, nullptr);
    // The egg goes through both of its passes inside nest's Awake, before twig, which belongs to
    // the outer copy, has woken at all. The outer copy's own enables still wait until twig is
    // awake. The one child counted is Yolk.
    EXPECT_EQ(hooks, (std::vector<std::string>{"nest.Awake", "egg.Awake", "yolk.Awake", "egg.OnEnable",
                                               "yolk.OnEnable", "nest.Awake spawned Egg with 1 children",
                                               "twig.Awake", "nest.OnEnable", "twig.OnEnable"}));
    EXPECT_NE(nest->transform().Find("Egg/Yolk"), nullptr);
}

TEST_F(ResourcesTest, AnInactiveCopyWakesWhenShown) {
    content.Template("Pool", R"json({"name": "Pool", "active": false,
        "components": [{"type": "SceneTestHooks", "label": "pool"}]})json");
    GameObject* pool = Instantiate(world, *Load("Pool"));
    ASSERT_NE(pool, nullptr);
    // While inactive, the object exists but has received neither Awake nor OnEnable.
    EXPECT_TRUE(hooks.empty());
    pool->SetActive(true);
    // Both hooks run within SetActive itself; no frame is needed in between.
    EXPECT_EQ(hooks, (std::vector<std::string>{"pool.Awake", "pool.OnEnable"}));
}

TEST_F(ResourcesTest, ATemplateMayNameItselfAsSomethingToSpawn) {
    // A field that names its own template is not a template that includes itself.
    content.Template("Mushroom", R"json({"name": "Mushroom", "components": [
        {"type": "SceneTestPart", "again": "Mushroom"}]})json");
    // Mushroom is included twice, so its field naming itself is resolved for each entry, and
    // neither may be logged as an endless inclusion.
    content.Template("Colony", R"json({"name": "Colony", "children": [{"template": "Mushroom"},
        {"template": "Mushroom", "name": "Second"}]})json");
    CaptureLogSink log;
    GameObject* colony = Instantiate(world, *Load("Colony"));
    ASSERT_NE(colony, nullptr);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    auto* part = colony->transform().Find("Second")->gameObject().GetComponent<SceneTestPart>();
    // The field holds the very template the store hands out, not a second one loaded for the
    // field.
    EXPECT_EQ(part->again.tmpl, Load("Mushroom"));
    GameObject* spore = Instantiate(world, *part->again);
    ASSERT_NE(spore, nullptr);
    // The spawned object takes the template's name; "Second" belonged only to the entry in Colony.
    EXPECT_EQ(spore->name, "Mushroom");
}

}  // namespace
