// The load passes, the frame loop's hooks, activation and deferred destroy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SceneBuild.h"
#include "platform/core/SceneTree.h"
#include "platform/core/World.h"

using namespace engine;

namespace {

// Records lifecycle hooks in a journal that the tests compare with the order they expect. A Probe
// writes its label and the hook's name through Note, and some hooks then run an optional callback,
// which lets a test act from inside them. The fixture points g_journal at its own vector for the
// length of one test. Probes come from Make, one object at a time, from BuildTree, which hands a
// detached group to the world in one step, or from AddComponent directly. Labels and callbacks
// must be set early, because hooks can fire before AddComponent or Adopt returns.
std::vector<std::string>* g_journal = nullptr;
// The label the next Probe takes, so its creation hooks can already name it.
std::string g_nextLabel;

void Note(const std::string& s) {
    if (g_journal) g_journal->push_back(s);
}

class Probe : public Component {
public:
    Probe() : label(g_nextLabel) {}
    std::string label;
    int updates = 0;
    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate;

    void Awake() override {
        Note(label + ".Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override {
        Note(label + ".OnEnable");
        if (onEnable) onEnable(*this);
    }
    void Start() override {
        Note(label + ".Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        ++updates;
        Note(label + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Note(label + ".OnDisable"); }
    void OnDestroy() override { Note(label + ".OnDestroy"); }
};

// A component with no per-frame hook: it must not be in the update list.
class Quiet : public Component {};

class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest() { g_journal = &journal; }
    // Members are destroyed after this body, journal before world. Clearing the pointer first
    // keeps any hook that runs while the world is torn down from writing to a vector that is
    // already gone.
    ~LifecycleTest() override { g_journal = nullptr; }

    // Builds detached objects the way the scene loader does, then adopts them in one go.
    std::vector<Probe*> BuildTree(std::vector<std::pair<std::string, int>> nodes) {
        std::vector<std::unique_ptr<GameObject>> objects;
        std::vector<GameObject*> roots;
        std::vector<Probe*> probes;
        // Each node gives a name and its parent's index in the same list, or -1 for a root. A
        // parent has to come before its children, because it is looked up among the objects built
        // so far: in {Loader -1, Boss -1, Child 1}, Child goes under Boss.
        for (auto& [name, parent] : nodes) {
            objects.push_back(NewDetachedObject(world, name));
            GameObject& o = *objects.back();
            auto p = std::make_unique<Probe>();
            // The component is not made by AddComponent here, so its hooks are set by hand. This
            // and the label have to be in place before Adopt, which runs Awake and OnEnable before
            // it returns.
            SetComponentHooks(*p, Component::HooksOf<Probe>());
            p->label = name;
            probes.push_back(static_cast<Probe*>(o.AttachComponent(std::move(p))));
            if (parent < 0) {
                roots.push_back(&o);
            } else {
                AttachDetached(o, *objects[static_cast<size_t>(parent)]);
            }
        }
        Adopt(world, std::move(objects), roots, nullptr);
        return probes;
    }

    Probe& Make(const std::string& name, Transform* parent = nullptr) {
        GameObject& o = world.CreateObject(name, parent);
        // Must be set before AddComponent: on a live object Awake and OnEnable run inside that
        // call, and the constructor copies the label just before them. For the same reason, a
        // callback assigned to the returned probe comes too late for its Awake.
        g_nextLabel = name;
        Probe* p = o.AddComponent<Probe>();
        return *p;
    }

    World world;
    std::vector<std::string> journal;
};

TEST_F(LifecycleTest, EveryCreationHookRunsBeforeAnyEnableHookThenStartBeforeTheFirstUpdate) {
    BuildTree({{"Loader", -1}, {"Boss", -1}, {"Child", 1}});
    EXPECT_EQ(journal, (std::vector<std::string>{"Loader.Awake", "Boss.Awake", "Child.Awake",
                                                 "Loader.OnEnable", "Boss.OnEnable", "Child.OnEnable"}));
    journal.clear();
    world.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Loader.Start", "Boss.Start", "Child.Start", "Loader.Update",
                                                 "Boss.Update", "Child.Update"}));
}

TEST_F(LifecycleTest, AnObjectMadeInsideAHookRunsItsPassesBeforeTheCallReturns) {
    Probe* outer = nullptr;
    {
        std::vector<std::unique_ptr<GameObject>> objects;
        objects.push_back(NewDetachedObject(world, "Outer"));
        auto p = std::make_unique<Probe>();
        SetComponentHooks(*p, Component::HooksOf<Probe>());
        p->label = "Outer";
        // Make would not do for Outer, since its Awake would have run before this callback could
        // be set.
        p->onAwake = [this](Probe& self) {
            Probe& inner = Make("Inner", &self.transform());
            Note(std::string("inner live: ") + (inner.isActiveAndEnabled() ? "yes" : "no"));
        };
        outer = static_cast<Probe*>(objects[0]->AttachComponent(std::move(p)));
        // Taken before the vector is moved into Adopt. Only the ownership moves; the object keeps
        // its address.
        GameObject* root = objects[0].get();
        Adopt(world, std::move(objects), {root}, nullptr);
    }
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"Outer.Awake", "Inner.Awake", "Inner.OnEnable",
                                                 "inner live: yes", "Outer.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectsGetNoUpdateAndReactivationDoesNotStartAgain) {
    Probe& parent = Make("P");
    Probe& child = Make("C", &parent.transform());
    world.Frame();
    parent.gameObject().SetActive(false);
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    EXPECT_TRUE(child.gameObject().activeSelf());
    // Drops the entries from start-up and from OnDisable, so an empty journal shows that the three
    // hidden frames called nothing.
    journal.clear();
    world.RunFrames(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(child.updates, 1);
    parent.gameObject().SetActive(true);
    world.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"P.OnEnable", "C.OnEnable", "P.Update", "C.Update"}));
}

TEST_F(LifecycleTest, AnObjectInsideAnInactiveParentIsCreatedWhenFirstShown) {
    GameObject& panel = world.CreateObject("Panel");
    panel.SetActive(false);
    Probe& p = Make("Chest", &panel.transform());
    EXPECT_TRUE(journal.empty());
    world.Frame();
    EXPECT_TRUE(journal.empty());
    panel.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"Chest.Awake", "Chest.OnEnable"}));
    EXPECT_TRUE(p.isActiveAndEnabled());
}

TEST_F(LifecycleTest, ADisabledComponentIsCreatedButNotEnabledStartedOrUpdated) {
    GameObject& o = world.CreateObject("O");
    o.SetActive(false);
    Probe* p = o.AddComponent<Probe>();
    // The object is inactive, so Awake has not run yet and there is still time to set the label
    // and switch the component off. Showing the object then gives Awake alone.
    p->label = "P";
    p->SetEnabled(false);
    o.SetActive(true);
    world.RunFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"P.Awake"}));
    p->SetEnabled(true);
    world.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"P.Awake", "P.OnEnable", "P.Start", "P.Update"}));
}

TEST_F(LifecycleTest, ObjectsCreatedDuringAFrameStartAndUpdateFromTheNextFrame) {
    Probe& spawner = Make("Spawner");
    Probe* spawned = nullptr;
    spawner.onUpdate = [&](Probe&) {
        // Spawner's Update runs in the second frame too; without this test it would replace
        // `spawned` with a newer probe that has not started.
        if (!spawned) {
            spawned = &Make("Spawned");
        }
    };
    world.Frame();
    ASSERT_NE(spawned, nullptr);
    EXPECT_FALSE(spawned->started());
    EXPECT_EQ(spawned->updates, 0);
    world.Frame();
    EXPECT_TRUE(spawned->started());
    EXPECT_EQ(spawned->updates, 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndThenNoCallbackReachesTheObject) {
    Probe& a = Make("A");
    Probe& b = Make("B");
    Probe& child = Make("BChild", &b.transform());
    // Both objects are freed by the end of the second frame, so `b` and `child` dangle from then
    // on. These references read empty instead, which is what the last checks rely on.
    Ref<GameObject> refB(&b.gameObject());
    Ref<Probe> refChild(&child);
    world.Frame();
    a.onUpdate = [&](Probe&) {
        world.Destroy(&b.gameObject());
        Note("after destroy: " + b.gameObject().name);
    };
    journal.clear();
    world.Frame();
    // B was destroyed before its turn in this frame's Update: it is skipped, its child with it.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Update", "after destroy: B", "B.OnDisable",
                                                 "BChild.OnDisable", "B.OnDestroy", "BChild.OnDestroy"}));
    EXPECT_FALSE(refB);
    EXPECT_FALSE(refChild);
    EXPECT_EQ(world.Find("BChild"), nullptr);
}

TEST_F(LifecycleTest, ADuplicateThatDestroysItselfAtCreationIsNeverEnabledOrStarted) {
    static Ref<Probe> instance;
    instance.reset();
    auto singleton = [&](Probe& self) {
        if (instance && instance.get() != &self) {
            world.Destroy(&self.gameObject());
            return;
        }
        instance = Ref<Probe>(&self);
    };
    Probe& first = Make("First");
    first.onAwake = singleton;
    // First ran its Awake inside Make, before the callback was set, so the callback is called by
    // hand to make it the instance. Second is built inactive instead, so its callback is ready
    // when SetActive(true) runs Awake.
    singleton(first);
    GameObject& dupObj = world.CreateObject("Second");
    dupObj.SetActive(false);
    Probe* dup = dupObj.AddComponent<Probe>();
    dup->label = "Second";
    dup->onAwake = singleton;
    journal.clear();
    dupObj.SetActive(true);
    world.RunFrames(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Second.OnEnable"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Second.Start"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Second.OnDestroy"), 1);
    EXPECT_EQ(instance.get(), &first);
    world.Destroy(&first.gameObject());
    world.Frame();
    EXPECT_FALSE(instance);
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTimeAndReachesInactiveObjects) {
    Probe& p = Make("Castle");
    Ref<GameObject> ref(&p.gameObject());
    world.Destroy(&p.gameObject(), 0.5f);
    p.gameObject().SetActive(false);
    // At 1/60 second each, 29 frames make about 0.483 seconds, just short of the 0.5 delay. The
    // 100 frames at time scale 0 add nothing, and one more at scale 1 reaches 30 / 60 = 0.5.
    world.RunFrames(29);
    EXPECT_TRUE(ref);
    world.time().timeScale = 0;
    world.RunFrames(100);
    EXPECT_TRUE(ref);
    world.time().timeScale = 1;
    world.RunFrames(1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ComponentQueriesSearchSelfFirstAndInHierarchyOrder) {
    GameObject& root = world.CreateObject("Root");
    GameObject& a = world.CreateObject("A", &root.transform());
    GameObject& a1 = world.CreateObject("A1", &a.transform());
    GameObject& b = world.CreateObject("B", &root.transform());
    Probe* onA1 = a1.AddComponent<Probe>();
    Probe* onB = b.AddComponent<Probe>();
    // Added last yet found first from the root: the search goes by place in the hierarchy,
    // starting with the object itself, and not by the order of adding.
    Probe* onRoot = root.AddComponent<Probe>();
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), onRoot);
    EXPECT_EQ(a.GetComponentInChildren<Probe>(), onA1);
    EXPECT_EQ(a1.GetComponentInParent<Probe>(), onA1);
    EXPECT_EQ(a.GetComponentInParent<Probe>(), onRoot);
    a.SetActive(false);
    EXPECT_EQ(a.GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Probe>(true), onA1);
    EXPECT_EQ(root.GetComponentsInChildren<Probe>(), (std::vector<Probe*>{onRoot, onB}));
    EXPECT_EQ(world.FindObjectOfType<Quiet>(), nullptr);

    a1.tag = "Red";
    b.tag = "Red";
    // A1 is still active itself but its parent is not, so the tag search passes it over and gives
    // B. Once A is shown again, A1 comes first.
    EXPECT_EQ(world.FindWithTag("Red"), &b);
    a.SetActive(true);
    EXPECT_EQ(world.FindWithTag("Red"), &a1);
    EXPECT_EQ(world.FindGameObjectsWithTag("Red").size(), 2u);
}

TEST_F(LifecycleTest, OnlyComponentsWithAnUpdateAreListed) {
    GameObject& o = world.CreateObject("O");
    o.AddComponent<Quiet>();
    o.AddComponent<Probe>();
    world.Frame();
    EXPECT_EQ(world.sceneTree().hooks().updateCount(), 1u);
    world.Destroy(&o);
    world.Frame();
    EXPECT_EQ(world.sceneTree().hooks().updateCount(), 0u);
}

TEST_F(LifecycleTest, TimeScaleZeroStopsGameTimeButFramesStillRun) {
    Probe& p = Make("P");
    world.Frame();
    world.time().timeScale = 0;
    double t = world.time().time;
    world.RunFrames(5);
    EXPECT_EQ(world.time().time, t);
    EXPECT_EQ(world.time().deltaTime, 0.0f);
    EXPECT_GT(world.time().unscaledDeltaTime, 0.0f);
    // One update from the frame before the scale was set to zero, plus five after it.
    EXPECT_EQ(p.updates, 6);
}

TEST_F(LifecycleTest, ARequestedSceneLoadThatFailsIsReportedAndTheSceneKeepsRunning) {
    CaptureLogSink capture;
    Probe& p = Make("Survivor");
    // This only files a request. The load is tried in the next Frame, where the failure is logged
    // once and kept in failedSceneLoad.
    world.LoadScene("no_such_scene");
    world.Frame();
    ASSERT_TRUE(world.failedSceneLoad());
    EXPECT_NE(world.failedSceneLoad()->find("no_such_scene"), std::string::npos);
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(world.Find("Survivor"), &p.gameObject());
    world.LoadScene("demo");
    // A load that succeeds clears the stored failure and removes the old scene's objects, so `p`
    // must not be used after this frame.
    world.Frame();
    EXPECT_FALSE(world.failedSceneLoad());
    EXPECT_EQ(world.Find("Survivor"), nullptr);
}

}  // namespace
