// Scenes by name and build index, loads at the next frame, objects kept across loads, and what handles to
// the old scene read afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ContentFolder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Resources.h"

using namespace engine;

namespace {
// Points at the running fixture's list, and is null outside a fixture test. Components are built
// by the world from JSON, so they can't be handed the list directly and reach it through this
// pointer.
std::vector<std::string>* g_life = nullptr;
void Note(const std::string& s) {
    // With no list attached the note is dropped, so a component may still run its hooks when no
    // fixture is alive or while one is being torn down.
    if (g_life) g_life->push_back(s);
}
}  // namespace

// Writes its label and the hook's name into the shared list from four hooks, so a test can compare
// the order of calls across objects as plain strings. Update is counted instead of noted, which
// keeps the list the same however many frames run.
class SceneTestLife : public Component {
public:
    std::string label;
    int updates = 0;
    // Filled from JSON such as {"scene": "Audio"}, which lets the tests see which object a scene
    // reference was resolved to.
    Ref<GameObject> other;
    // The label has to be set from the JSON before this hook runs, or the note would read ".Awake"
    // and the expected "track.Awake" would not match.
    void Awake() override { Note(label + ".Awake"); }
    void OnEnable() override { Note(label + ".OnEnable"); }
    void Start() override { Note(label + ".Start"); }
    void Update() override { ++updates; }
    void OnDestroy() override { Note(label + ".OnDestroy"); }
};

// Only these two members can be set from scene JSON. The updates counter is left out, so it starts
// at 0 for a newly built component.
GOBBLE_REGISTER(SceneTestLife) {
    type.Field("label", &SceneTestLife::label).Field("other", &SceneTestLife::other);
}

// A manager with a static handle to itself, as the game's singletons keep.
class SceneTestSingleton : public Component {
public:
    // Static, so it outlives any one scene and any one test. Each Awake overwrites it, and the
    // fixture's destructor clears it so that the next test doesn't start with an old handle.
    static inline Ref<SceneTestSingleton> instance;
    static inline int awakes = 0;
    void Awake() override {
        instance = engine::Ref(this);
        ++awakes;
    }
};

// There are no fields to set, but the type still has to be registered, because the "managed" scene
// names it in its JSON.
GOBBLE_REGISTER(SceneTestSingleton) {}

// Asks for another scene at once from inside its hooks.
class SceneTestSwitcher : public Component {
public:
    std::string inAwake, inUpdate;
    // From a hook the load becomes a request, which has not failed yet.
    void Awake() override {
        // An empty name means this hook asks for nothing. A scene can then set just one of the two
        // fields and test one hook at a time.
        if (!inAwake.empty()) {
            EXPECT_EQ(world().LoadSceneNow(inAwake), std::nullopt);
        }
    }
    void Update() override {
        // This asks again on each update for as long as the component lives, so with inUpdate set
        // the request is repeated until the scene is replaced.
        if (!inUpdate.empty()) {
            EXPECT_EQ(world().LoadSceneNow(inUpdate), std::nullopt);
        }
    }
};

GOBBLE_REGISTER(SceneTestSwitcher) {
    type.Field("inAwake", &SceneTestSwitcher::inAwake).Field("inUpdate", &SceneTestSwitcher::inUpdate);
}
GOBBLE_REGISTER_AT_LOAD(SceneTestLife, SceneTestSingleton, SceneTestSwitcher);

namespace {

// Gives each test its own content folder with a two-scene build list, "start" at index 0 and
// "game" at index 1, and a world that reads from it. No scene is loaded yet, so a test begins with
// an empty world.
class SceneLoadTest : public ::testing::Test {
protected:
    SceneLoadTest() {
        // Must be set before a test loads a scene, or the hooks' notes are lost. The list is a
        // member declared ahead of the world, so it is already constructed here.
        g_life = &life;
        // The world member is constructed before this body runs, so the build list and the scenes
        // are written after the world exists. They are in place by the time a test asks for its
        // first load.
        content.Write("scenes/build.json", R"json({"scenes": ["start", "game"]})json");
        content.Scene("start", R"json({"objects": [
          {"name": "Music", "components": [{"type": "SceneTestLife", "label": "music"}],
           "children": [{"name": "Speaker"}]},
          {"name": "Menu", "components": [{"type": "SceneTestLife", "label": "menu"}]}
        ]})json");
        content.Scene("game", R"json({"objects": [
          {"name": "Track", "components": [{"type": "SceneTestLife", "label": "track"}]},
          {"name": "Boss"}
        ]})json");
    }
    ~SceneLoadTest() override {
        // This body runs before the members are destroyed. Clearing the pointer first means that a
        // hook called while the world goes down finds no list to write to.
        g_life = nullptr;
        // Static state would otherwise leak into the next test: the handle would refer to an
        // object of a world that is gone, and the awakes count would not begin at 0.
        SceneTestSingleton::instance.reset();
        SceneTestSingleton::awakes = 0;
    }

    std::vector<std::string> life;
    // Must stay declared before the world, whose initializer calls content.Options(). Members are
    // destroyed in reverse order, so the world also goes before the folder it reads from.
    scenetest::ContentFolder content;
    World world{content.Options()};
};

TEST_F(SceneLoadTest, ABuildListWithANulAndMoreAfterItIsRefused) {
    // The second string is built with an explicit length of 11, because a plain C string would end
    // at its leading NUL. What comes before the NUL is a complete JSON document, so a parser that
    // stopped there would accept the file.
    content.Write("scenes/build.json",
                  std::string(R"json({"scenes": ["start"]})json") + std::string("\0, \"game\"]}", 11));
    World fresh{content.Options()};
    CaptureLogSink log;
    EXPECT_NE(fresh.LoadSceneNow(0), std::nullopt);
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    // {"scenes": ["start"]} is 21 characters long, so the NUL has offset 21 when counting from
    // zero, and that is the number the message gives.
    EXPECT_NE(errors[0].find("build.json: a NUL byte at line 1, byte 21"), std::string::npos) << errors[0];
    // The list is refused as a whole: even "start", which stands before the NUL, is not kept.
    EXPECT_TRUE(fresh.buildList().empty());
}

// Templates that copy each other many times over: the load stops at the limit with one error naming the
// file, and nothing of it is left.
TEST(LoadLimitTest, TemplatesThatMultiplyAreRefusedAtTheObjectLimit) {
    scenetest::ContentFolder content;
    // "T0" holds eight copies of "T1", ... "T4" holds eight leaves: 8^5 = 32768 objects and more.
    for (int level = 0; level < 5; ++level) {
        std::string copies;
        for (int i = 0; i < 8; ++i) {
            if (i) copies += ", ";
            // Levels 0 to 3 refer to the next template by name, and level 4 ends the chain with
            // plain leaves. T0 thus stands for 1 + 8 + 64 + 512 + 4096 + 32768 = 37449 objects,
            // though each file lists just eight children.
            if (level == 4) {
                copies += R"({"name": "Leaf"})";
            } else {
                copies += "{\"template\": \"T";
                copies += std::to_string(level + 1);
                copies += "\"}";
            }
        }
        // Built with appends: GCC 12 misreads a chain of + on a moved string in Release (-Wstringop-overflow).
        std::string box = R"({"name": "Box", "children": [)";
        box += copies;
        box += "]}";
        std::string name = "T";
        name += std::to_string(level);
        content.Template(name, box);
    }
    // Keeper is an ordinary object ahead of the oversized template. It shows that objects which
    // come before the limit is hit are removed too.
    content.Scene("multiplied", R"json({"objects": [{"name": "Keeper"}, {"template": "T0"}]})json");
    content.Scene("fits", R"json({"objects": [{"template": "T2"}]})json");
    engine::WorldOptions options = content.Options();
    // Lies between the two scenes: "fits" needs 585 objects and "multiplied" needs 37449.
    options.maxObjectsPerLoad = 1000;
    World world{std::move(options)};

    CaptureLogSink log;
    const auto error = world.LoadSceneNow("multiplied");
    ASSERT_NE(error, std::nullopt);
    EXPECT_NE(error->find("multiplied.json: more than 1000 objects"), std::string::npos) << *error;
    // The error must be a single line even though the failure happens several templates deep, and
    // the next check wants one log line for it rather than one per level.
    EXPECT_EQ(error->find('\n'), std::string::npos) << *error;
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(world.objectCount(), 0u);
    // Loading the template itself is no failure, because the limit applies when its copies are
    // made. It also logs nothing: the count below goes from 1 to 2 through the Instantiate call
    // alone.
    EXPECT_EQ(world.resources().Load("T0") != nullptr, true);
    // Copied at run time the same way.
    GameObject* copy = Instantiate(world, *world.resources().Load("T0"), nullptr);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(world.objectCount(), 0u);
    EXPECT_EQ(log.lines().size(), 2u);
    // Below the limit a copy of copies loads whole: 1 + 8 + 64 + 512 objects.
    ASSERT_EQ(world.LoadSceneNow("fits"), std::nullopt);
    // T2 is one box, with 8 copies of T3, 64 of T4 and 512 leaves below it, which makes 585.
    EXPECT_EQ(world.objectCount(), 585u);
}

TEST_F(SceneLoadTest, ScenesLoadByNameAndByBuildIndex) {
    ASSERT_EQ(world.LoadSceneNow(1), std::nullopt);
    EXPECT_EQ(world.sceneName(), "game");
    EXPECT_EQ(world.sceneBuildIndex(), 1);
    EXPECT_NE(world.Find("Track"), nullptr);
    EXPECT_EQ(world.Find("Menu"), nullptr);

    ASSERT_EQ(world.LoadSceneNow("start"), std::nullopt);
    EXPECT_EQ(world.sceneBuildIndex(), 0);
    EXPECT_NE(world.Find("Menu"), nullptr);
    EXPECT_EQ(world.Find("Track"), nullptr);
    // Music, its child Speaker, and Menu: children count as objects of their own.
    EXPECT_EQ(world.objectCount(), 3u);

    content.Scene("extra", R"json({"objects": [{"name": "Lonely"}]})json");
    ASSERT_EQ(world.LoadSceneNow("extra"), std::nullopt);
    EXPECT_EQ(world.sceneName(), "extra");
    // "extra" is not in build.json. It still loads by name, and -1 says that it has no build
    // index.
    EXPECT_EQ(world.sceneBuildIndex(), -1);

    CaptureLogSink log;
    // The build list has two entries, so 2 is the first index past its end. The -1 below is
    // refused as well, although sceneBuildIndex() reads -1 at this point: that value can't be
    // passed back to reload the scene.
    EXPECT_NE(world.LoadSceneNow(2), std::nullopt);
    EXPECT_NE(world.LoadSceneNow(-1), std::nullopt);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
    // A refused index leaves the current scene and its objects as they were.
    EXPECT_EQ(world.sceneName(), "extra");
    EXPECT_NE(world.Find("Lonely"), nullptr);
}

TEST_F(SceneLoadTest, ARequestedLoadHappensAtTheNextFrame) {
    ASSERT_EQ(world.LoadSceneNow("start"), std::nullopt);
    world.Frame();
    // Drops the notes from loading "start" and from its first frame, so that the list compared
    // below holds the scene change alone.
    life.clear();

    world.LoadScene("game");
    EXPECT_NE(world.Find("Menu"), nullptr);
    EXPECT_EQ(world.Find("Track"), nullptr);
    EXPECT_TRUE(life.empty());

    world.Frame();
    EXPECT_EQ(world.sceneName(), "game");
    EXPECT_EQ(world.Find("Menu"), nullptr);
    ASSERT_NE(world.Find("Track"), nullptr);
    // The old scene is gone before the new one's hooks; the new one starts and updates in that same frame.
    EXPECT_EQ(life, (std::vector<std::string>{"music.OnDestroy", "menu.OnDestroy", "track.Awake",
                                              "track.OnEnable", "track.Start"}));
    // One Frame call both swaps the scene and runs the new objects' first update, so the count is
    // already 1.
    EXPECT_EQ(world.Find("Track")->GetComponent<SceneTestLife>()->updates, 1);

    world.LoadScene(0);
    world.Frame();
    EXPECT_EQ(world.sceneName(), "start");
    EXPECT_NE(world.Find("Menu"), nullptr);
}

TEST_F(SceneLoadTest, APersistentObjectSurvivesWhileTheRestIsRebuilt) {
    ASSERT_EQ(world.LoadSceneNow("start"), std::nullopt);
    // A raw pointer is enough for Music because the kept object is not rebuilt. Menu is held
    // through Ref handles, which can still be read after their target is destroyed.
    GameObject* music = world.Find("Music");
    world.DontDestroyOnLoad(*music);
    Ref<GameObject> musicRef(music);
    Ref<GameObject> menu(world.Find("Menu"));
    Ref<SceneTestLife> menuLife(menu->GetComponent<SceneTestLife>());
    world.Frame();
    auto* tune = music->GetComponent<SceneTestLife>();
    EXPECT_EQ(tune->updates, 1);

    world.LoadScene("game");
    world.Frame();
    EXPECT_EQ(musicRef.get(), music);
    EXPECT_NE(world.FindByPath("Music/Speaker"), nullptr);  // its children come along
    // One update came from the frame in "start" and one from the frame that loaded "game": a kept
    // object doesn't miss a turn during the swap.
    EXPECT_EQ(tune->updates, 2);
    // The list is not cleared in this test, so the count covers the object's whole life. One Awake
    // and no OnDestroy mean it was carried over, not destroyed and made again.
    EXPECT_EQ(std::count(life.begin(), life.end(), "music.Awake"), 1);
    EXPECT_EQ(std::count(life.begin(), life.end(), "music.OnDestroy"), 0);
    EXPECT_EQ(menu.get(), nullptr);
    EXPECT_EQ(menuLife.get(), nullptr);
    EXPECT_NE(world.Find("Track"), nullptr);
    // Music and Speaker were kept, Track and Boss are new.
    EXPECT_EQ(world.objectCount(), 2u + 2u);

    // Reloading the first scene brings a second, ordinary copy; the kept one stays.
    world.LoadScene("start");
    world.Frame();
    EXPECT_EQ(musicRef.get(), music);
    int musics = 0;
    // Counts over the root objects because a lookup by name returns a single object and could not
    // show that there are two.
    for (Transform* r : world.rootTransforms()) musics += r->gameObject().name == "Music";
    EXPECT_EQ(musics, 2);
}

TEST_F(SceneLoadTest, StaticsAreLeftAloneAndTheirHandlesReadEmptyOnceTheTargetIsGone) {
    content.Scene(
        "managed",
        R"json({"objects": [{"name": "Manager", "components": [{"type": "SceneTestSingleton"}]}]})json");
    ASSERT_EQ(world.LoadSceneNow("managed"), std::nullopt);
    SceneTestSingleton* first = SceneTestSingleton::instance.get();
    ASSERT_NE(first, nullptr);

    ASSERT_EQ(world.LoadSceneNow("game"), std::nullopt);
    EXPECT_EQ(SceneTestSingleton::instance.get(), nullptr);
    EXPECT_FALSE(SceneTestSingleton::instance);
    // Still 1: "game" holds no singleton, and destroying the old one doesn't touch the static
    // counter.
    EXPECT_EQ(SceneTestSingleton::awakes, 1);

    ASSERT_EQ(world.LoadSceneNow("managed"), std::nullopt);
    ASSERT_NE(SceneTestSingleton::instance.get(), nullptr);
    EXPECT_EQ(SceneTestSingleton::instance->gameObject().name, "Manager");
    // The second load of "managed" builds a new component, whose Awake stores itself in the handle
    // again.
    EXPECT_EQ(SceneTestSingleton::awakes, 2);
}

TEST_F(SceneLoadTest, SceneReferencesSeeTheNewSceneAndKeptObjectsOnly) {
    ASSERT_EQ(world.LoadSceneNow("start"), std::nullopt);
    GameObject& audio = world.CreateObject("Audio");
    world.DontDestroyOnLoad(audio);
    content.Scene("linked", R"json({"objects": [
      {"name": "Menu", "components": [{"type": "SceneTestLife", "label": "new", "other": {"scene": "Audio"}}]},
      {"name": "Again", "components": [{"type": "SceneTestLife", "label": "again", "other": {"scene": "Menu"}}]}
    ]})json");
    ASSERT_EQ(world.LoadSceneNow("linked"), std::nullopt);
    EXPECT_EQ(world.Find("Menu")->GetComponent<SceneTestLife>()->other.get(), &audio);
    // "start" had a Menu too, and it was still the current scene when this load was asked for.
    // After the load Find can only return the new Menu, so equality shows that the reference was
    // resolved within the new scene.
    EXPECT_EQ(world.Find("Again")->GetComponent<SceneTestLife>()->other.get(), world.Find("Menu"));

    // An object of the scene being replaced is not there to point at.
    ASSERT_EQ(world.LoadSceneNow("start"), std::nullopt);
    content.Scene("stale", R"json({"objects": [
      {"name": "Late", "components": [{"type": "SceneTestLife", "other": {"scene": "Music/Speaker"}}]}]})json");
    CaptureLogSink log;
    EXPECT_NE(world.LoadSceneNow("stale"), std::nullopt);
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("Music/Speaker"), std::string::npos);
    // The unresolved reference fails the whole load, and "start" stays in place with its objects.
    EXPECT_EQ(world.sceneName(), "start");
    EXPECT_NE(world.Find("Menu"), nullptr);
}

TEST_F(SceneLoadTest, ASceneCannotHangItsObjectsUnderAKeptObject) {
    GameObject& audio = world.CreateObject("Audio");
    world.DontDestroyOnLoad(audio);
    content.Scene("hanging", R"json({"objects": [{"name": "Speaker", "parent": {"scene": "Audio"}}]})json");
    CaptureLogSink log;
    EXPECT_NE(world.LoadSceneNow("hanging"), std::nullopt);
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("field 'parent'"), std::string::npos);
    // A field such as "other" may point at a kept object, but "parent" may not. Otherwise the
    // scene's object would live under something that outlasts the scene.
    EXPECT_EQ(audio.transform().childCount(), 0);
    EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(SceneLoadTest, ALoadAtOnceFromInsideAHookWaitsForTheNextFrame) {
    // Swapping the scene there and then would free the objects whose hooks are being called.
    content.Scene("switch", R"json({"objects": [
      {"name": "Switch", "components": [{"type": "SceneTestSwitcher", "inAwake": "game"}]},
      {"name": "Menu", "components": [{"type": "SceneTestLife", "label": "menu"}]}
    ]})json");
    CaptureLogSink log;
    ASSERT_EQ(world.LoadSceneNow("switch"), std::nullopt);
    EXPECT_EQ(world.sceneName(), "switch");
    // The load at once was turned into a request, and that is reported as one warning, not as an
    // error.
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    // The rest of "switch" still comes up in full after the request. There is no "menu.Start" yet
    // because Start waits for the first frame.
    EXPECT_EQ(life, (std::vector<std::string>{"menu.Awake", "menu.OnEnable"}));
    world.Frame();
    EXPECT_EQ(world.sceneName(), "game");
    EXPECT_EQ(world.Find("Switch"), nullptr);

    content.Scene("later", R"json({"objects": [{"name": "Ticker", "components": [
        {"type": "SceneTestSwitcher", "inUpdate": "start"}, {"type": "SceneTestLife", "label": "ticker"}]}]})json");
    ASSERT_EQ(world.LoadSceneNow("later"), std::nullopt);
    world.Frame();
    EXPECT_EQ(world.sceneName(), "later");
    // The switcher stands first on the object and asks for "start" in its Update, yet the
    // component after it is still updated in that frame. The swap comes with the second Frame
    // call.
    EXPECT_EQ(world.Find("Ticker")->GetComponent<SceneTestLife>()->updates, 1);
    world.Frame();
    EXPECT_EQ(world.sceneName(), "start");
}

TEST_F(SceneLoadTest, AFailedRequestedLoadKeepsTheOldSceneRunning) {
    ASSERT_EQ(world.LoadSceneNow("start"), std::nullopt);
    world.Frame();
    auto* menu = world.Find("Menu")->GetComponent<SceneTestLife>();
    life.clear();
    CaptureLogSink log;
    world.LoadScene("nowhere");
    world.Frame();
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("nowhere.json"), std::string::npos);
    EXPECT_EQ(world.sceneName(), "start");
    // One update before the failed request and one in the frame that tried it, so the failure
    // doesn't cost the old scene a frame.
    EXPECT_EQ(menu->updates, 2);
    EXPECT_TRUE(life.empty());
}

TEST_F(SceneLoadTest, SceneNamesCannotLeaveTheScenesFolder) {
    content.Template("Kit", R"json({"objects": [{"name": "Sneaky"}]})json");
    // A real scene file one level above the scenes folder, so "../top" and its absolute path would
    // find something if they were followed. A missing file alone would not explain the refusal.
    content.Write("top.json", R"json({"objects": [{"name": "Sneaky"}]})json");
    CaptureLogSink log;
    const std::vector<std::string> names = {"../resources/Kit", "../top", "/etc/passwd",
                                            (content.dir() / "top").string(), ""};
    for (const std::string& name : names) {
        EXPECT_NE(world.LoadSceneNow(name), std::nullopt) << name;
    }
    // One error for each of the five names, the empty one included.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 5u);
    EXPECT_EQ(world.Find("Sneaky"), nullptr);
    EXPECT_EQ(world.objectCount(), 0u);
}

}  // namespace
