// Hooks that change the world while the world is walking it: components and children added or moved
// from disable and destroy hooks, sequences that run another component's routine, scene loads from a
// sequence's first step, names that no component registers, the phase table and per-world statics.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/Reflection.h"

using namespace engine;

namespace {

// Lets a World be changed from inside its own walks and checks what survives. Hooked turns
// lifecycle hooks into scripted actions, Late shows whether a newcomer gets hooks, and Runner
// supplies routines that another component can start. Hooks write their names through g_notes,
// which the fixture points at its own vector, and the tests search that journal. Destroy() marks
// its target at once but frees it during a later Frame(), so tests check the state after the
// request, run a frame, and then ask Ref handles what is gone.
std::vector<std::string>* g_notes = nullptr;
void Note(const std::string& s) {
    if (g_notes) g_notes->push_back(s);
}

// Every hook runs an optional action, so a test can make any hook misbehave.
class Hooked : public Component {
public:
    std::string label = "h";
    // Empty unless a test sets them, and each hook checks before calling, because calling an empty
    // std::function throws.
    std::function<void(Hooked&)> onAwake, onDisable, onDestroy, onUpdate;
    int updates = 0;

    void Awake() override {
        Note(label + ".Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note(label + ".OnEnable"); }
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override {
        Note(label + ".OnDisable");
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        Note(label + ".OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
};

// Added by a hook: its own hooks are journaled.
class Late : public Component {
public:
    void Awake() override { Note("late.Awake"); }
    void OnEnable() override { Note("late.OnEnable"); }
    void OnDisable() override { Note("late.OnDisable"); }
    void OnDestroy() override { Note("late.OnDestroy"); }
};

// A player-like component whose routine another component runs.
class Runner : public Component {
public:
    int ticks = 0;
    // Never returns by itself: ticks rises once inside the start call and once per frame that
    // resumes it. The coroutine reaches ticks through this Runner, so it must end with the Runner
    // even when another component started it.
    Sequence Loop() {
        for (;;) {
            ++ticks;
            co_await WaitFrame{};
        }
    }
    // The scene name is taken by value so the coroutine keeps its own copy across the wait; a
    // reference could outlive the caller's temporary string.
    Sequence LoadsAtOnce(std::string scene) {
        EXPECT_FALSE(world().LoadSceneNow(scene));  // from a hook: a request, which cannot fail yet
        ++ticks;  // still running: the load must not have freed this component
        co_await WaitFrame{};
        ++ticks;
    }
    void Ping() { ++ticks; }
};

// Makes Ping reachable by name, so that Invoke("Ping") finds it while a misspelled name does not.
GOBBLE_REGISTER(Runner) {
    GOBBLE_OP(Ping);
}
GOBBLE_REGISTER_AT_LOAD(Runner);

class ReentrancyTest : public ::testing::Test {
protected:
    ReentrancyTest() { g_notes = &notes; }
    // This body runs before the members are destroyed, so any hook that fires while world is torn
    // down finds a null g_notes and writes nothing.
    ~ReentrancyTest() override { g_notes = nullptr; }

    Hooked* Make(const std::string& name, Transform* parent = nullptr) {
        Hooked* h = world.CreateObject(name, parent).AddComponent<Hooked>();
        // Set only after AddComponent returns, so a hook that ran inside that call was noted under
        // the default label "h".
        h->label = name;
        return h;
    }
    // Matches a whole entry, label and hook name together, so "A.OnDisable" is not found by asking
    // for "OnDisable".
    bool Saw(const std::string& s) const { return std::find(notes.begin(), notes.end(), s) != notes.end(); }

    // Declared before world, so it is destroyed after it and outlives every component that could
    // write here.
    std::vector<std::string> notes;
    World world;
};

TEST_F(ReentrancyTest, ADisableOrDestroyHookMayAddComponentsToItsOwnObject) {
    struct Case {
        const char* what;
        bool destroy;
    };
    for (Case c : {Case{"hidden", false}, Case{"destroyed", true}}) {
        SCOPED_TRACE(c.what);
        notes.clear();
        Hooked* h = Make("A");
        // Several siblings, so adding one more moves the component list.
        for (int i = 0; i < 5; ++i) h->gameObject().AddComponent<Hooked>()->label = "sib" + std::to_string(i);
        auto add = [](Hooked& self) { self.gameObject().AddComponent<Late>(); };
        h->onDisable = add;
        h->onDestroy = add;
        GameObject& obj = h->gameObject();
        // After a destroy and a frame, both obj and h dangle. The handle is the only thing that
        // branch may still ask, which is why the component checks stay in the other branch.
        Ref<GameObject> ref(&obj);
        // Drops the notes made during setup, so the checks below see only what the hide or destroy
        // caused.
        notes.clear();
        if (c.destroy) {
            world.Destroy(&obj);
        } else {
            obj.SetActive(false);
        }
        world.Frame();
        // Added to an inactive or dying object, the new components get no hooks yet.
        EXPECT_FALSE(Saw("late.Awake"));
        // sib4 was the last component added during setup. Its note shows that the walk still
        // reached the end of the original list after a hook had made that list grow.
        EXPECT_TRUE(Saw("sib4.OnDisable"));
        if (c.destroy) {
            EXPECT_TRUE(Saw("sib4.OnDestroy"));
            EXPECT_FALSE(ref);
        } else {
            ASSERT_TRUE(ref);
            EXPECT_GE(obj.GetComponents<Late>().size(), 1u);
            notes.clear();
            // Removed so that the final destroy, which disables the object once more, does not run
            // the adding action from OnDisable again.
            h->onDisable = nullptr;
            obj.SetActive(true);
            // Shown again, the late arrival gets the hooks any component gets at its object's activation.
            EXPECT_TRUE(Saw("late.Awake"));
            EXPECT_TRUE(Saw("late.OnEnable"));
            world.Destroy(&obj);
            world.Frame();
        }
    }
}

TEST_F(ReentrancyTest, ADestroyedComponentLeavesAtTheEndOfTheFrameAndTheWalkStaysValid) {
    Hooked* h = Make("A");
    Hooked* other = h->gameObject().AddComponent<Hooked>();
    other->label = "other";
    // Removing a sibling from a disable hook while the object is hidden.
    h->onDisable = [other](Hooked& self) { self.world().Destroy(other); };
    h->gameObject().SetActive(false);
    EXPECT_FALSE(other->isActiveAndEnabled());
    // The destroy requested inside the hook is completed here: other leaves the component list and
    // still gets its OnDestroy, although its object is inactive.
    world.Frame();
    EXPECT_EQ(h->gameObject().GetComponents<Hooked>().size(), 1u);
    EXPECT_TRUE(Saw("other.OnDestroy"));
}

TEST_F(ReentrancyTest, ASequenceEndsWithTheComponentWhoseRoutineItRuns) {
    struct Case {
        const char* what;
        std::function<void(World&, Runner&, Hooked&)> act;
    };
    // Four ways to end the sequence: destroying or hiding either the component whose routine it is
    // or the component that started it. Each must stop it, whichever side goes.
    const Case cases[] = {
        {"player destroyed", [](World& w, Runner& r, Hooked&) { w.Destroy(&r.gameObject()); }},
        {"player hidden", [](World&, Runner& r, Hooked&) { r.gameObject().SetActive(false); }},
        {"door destroyed", [](World& w, Runner&, Hooked& d) { w.Destroy(&d.gameObject()); }},
        {"door hidden", [](World&, Runner&, Hooked& d) { d.gameObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runner* player = world.CreateObject("Player").AddComponent<Runner>();
        Hooked* door = Make("Door");
        // The door runs the player's routine.
        door->StartSequence(player->Loop());
        world.RunFrames(2);
        // One tick inside StartSequence() plus one for each of the two frames makes 3.
        EXPECT_EQ(player->ticks, 3);
        Ref<Runner> alive(player);
        Ref<Hooked> doorAlive(door);
        c.act(world, *player, *door);
        world.RunFrames(3);
        // A destroyed player is freed by now, so ticks may be read only through a live handle. For
        // a hidden player the count must still be 3 after three more frames.
        if (alive) {
            EXPECT_EQ(player->ticks, 3);
        }
        if (doorAlive) {
            EXPECT_EQ(door->runningSequences(), 0);
        }
        // Clears whatever the case left alive, so the next one starts without an old Player or
        // Door in the world.
        if (alive) world.Destroy(&player->gameObject());
        if (doorAlive) world.Destroy(&door->gameObject());
        world.Frame();
    }
}

TEST_F(ReentrancyTest, ARoutineOfADyingComponentDoesNotStart) {
    CaptureLogSink log;
    Runner* player = world.CreateObject("Player").AddComponent<Runner>();
    Hooked* door = Make("Door");
    // Only a request so far: the player stays in memory until the Frame() at the end, which is why
    // its ticks can still be read below.
    world.Destroy(&player->gameObject());
    door->StartSequence(player->Loop());
    // Calling Loop() only creates the coroutine; its body waits for StartSequence(), which refuses
    // it here. The door is healthy, so the refusal comes from the routine's own dying component.
    EXPECT_EQ(player->ticks, 0);
    EXPECT_EQ(door->runningSequences(), 0);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    world.Frame();
}

TEST_F(ReentrancyTest, AChildFollowsWhereItIsWhenItsParentDies) {
    Hooked* parent = Make("Parent");
    Hooked* kept = Make("Kept", &parent->transform());
    Hooked* stays = Make("Stays", &parent->transform());
    Hooked* own = Make("Own", &parent->transform());
    Hooked* outsider = Make("Outsider");
    // Handles are taken before anything is destroyed, because the raw pointers of the objects that
    // die must not be used after the frame.
    Ref<GameObject> keptRef(&kept->gameObject()), staysRef(&stays->gameObject()), ownRef(&own->gameObject()),
        outsiderRef(&outsider->gameObject()), madeRef;

    // Own gets a destroy request of its own besides the one it shares through Parent, so moving it
    // out later lifts only the inherited one.
    world.Destroy(&own->gameObject());
    world.Destroy(&parent->gameObject());
    // The request on the parent reaches its children at once, without waiting for a frame.
    EXPECT_FALSE(kept->isActiveAndEnabled());
    // Moved out before the free: an ordinary object again, updated and freed like any other.
    kept->transform().SetParent(nullptr);
    own->transform().SetParent(nullptr);
    // Moved in: dies with its new parent.
    outsider->transform().SetParent(&parent->transform());
    // Made under the dying parent: dies with it, and gets no hooks.
    GameObject& made = world.CreateObject("Made", &parent->transform());
    madeRef = Ref<GameObject>(&made);
    made.AddComponent<Late>();
    EXPECT_TRUE(kept->isActiveAndEnabled());
    int before = kept->updates;
    world.Frame();
    EXPECT_TRUE(keptRef);
    // Exactly one more update: the rescued object is walked once in the frame, neither skipped nor
    // visited twice.
    EXPECT_EQ(kept->updates, before + 1);
    EXPECT_FALSE(staysRef);
    EXPECT_FALSE(ownRef) << "its own destroy still holds after the move";
    EXPECT_FALSE(outsiderRef);
    EXPECT_FALSE(madeRef);
    EXPECT_FALSE(Saw("late.Awake"));
    world.Destroy(&kept->gameObject());
    world.Frame();
    EXPECT_FALSE(keptRef);
}

TEST_F(ReentrancyTest, ObjectsMadeOrMovedUnderADyingObjectByItsDestroyHookGoWithIt) {
    Hooked* parent = Make("Parent");
    Hooked* outsider = Make("Outsider");
    Ref<GameObject> outsiderRef(&outsider->gameObject()), madeRef;
    // The hook captures locals by reference. That holds because it has fired by the end of the
    // Frame() below, while they are still alive.
    parent->onDestroy = [&](Hooked& self) {
        GameObject& made = self.world().CreateObject("Made", &self.transform());
        made.AddComponent<Late>();
        madeRef = Ref<GameObject>(&made);
        outsider->transform().SetParent(&self.transform());
    };
    world.Destroy(&parent->gameObject());
    world.Frame();
    EXPECT_FALSE(madeRef);
    EXPECT_FALSE(outsiderRef);
    EXPECT_TRUE(Saw("Outsider.OnDisable"));
    // Outsider had been active, so it gets both closing hooks on its way out. Late was never
    // woken, so it gets no Awake even though its object is freed too.
    EXPECT_TRUE(Saw("Outsider.OnDestroy"));
    EXPECT_FALSE(Saw("late.Awake"));
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(ReentrancyTest, ADestroyRequestEndsActiveAndEnabledAtOnce) {
    Hooked* h = Make("A");
    EXPECT_TRUE(h->isActiveAndEnabled());
    // Starts as true, so the test also fails if the destroy hook never runs.
    bool seenInOwnDestroy = true;
    h->onDestroy = [&](Hooked& self) { seenInOwnDestroy = self.isActiveAndEnabled(); };
    world.Destroy(&h->gameObject());
    EXPECT_FALSE(h->isActiveAndEnabled());
    world.Frame();
    EXPECT_FALSE(seenInOwnDestroy);
}

TEST_F(ReentrancyTest, ASceneLoadFromASequencesFirstStepWaitsForTheNextFrame) {
    // Declared before the world that is built from its options, so the folder is still there for
    // as long as the world may read from it.
    scenetest::ContentFolder content;
    content.Scene("next", R"({"objects": [{"name": "Fresh"}]})");
    World w(content.Options());
    Runner* runner = w.CreateObject("Old").AddComponent<Runner>();
    Ref<Runner> ref(runner);
    CaptureLogSink log;
    // Outside any frame: the first step runs inside this call.
    runner->StartSequence(runner->LoadsAtOnce("next"));
    // The load was requested while the runner's own coroutine was on the stack, so the runner has
    // to survive the start call. One tick shows it stopped at its first wait.
    ASSERT_TRUE(ref);
    EXPECT_EQ(runner->ticks, 1);
    w.Frame();
    // The frame carries out the load and frees the old scene's objects, so from here runner
    // dangles and only ref may be asked.
    EXPECT_FALSE(ref);
    EXPECT_NE(w.Find("Fresh"), nullptr);
}

TEST_F(ReentrancyTest, AnOperationNoComponentRegistersIsWarnedOnceAndNamed) {
    CaptureLogSink log;
    Runner* r = world.CreateObject("Player").AddComponent<Runner>();
    r->Invoke("Pnig", 0.1f);
    r->Invoke("Pnig", 0.1f);
    r->Invoke("Ping", 0.1f);
    // A 0.1 s delay takes six frames of 1/60 s, so ten frames leave room for all three calls to
    // come due.
    world.RunFrames(10);
    EXPECT_EQ(r->ticks, 1);
    auto warnings = log.Texts(LogLevel::Warning);
    // Two calls with the same bad name give one warning. This is an ASSERT because the next lines
    // index warnings[0].
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'Pnig'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("'Player'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("Runner"), std::string::npos) << warnings[0];

    // The same name on another object is its own warning.
    Runner* other = world.CreateObject("Other").AddComponent<Runner>();
    other->Invoke("Pnig", 0);
    world.Frame();
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
}

// Notes its phase's hook calls, to see the order the world runs systems in.
class PhaseProbe : public WorldSystem {
public:
    PhaseProbe(SystemPhase phase, std::string name, std::vector<std::string>& out)
        : phase_(phase), name_(std::move(name)), out_(out) {}
    SystemPhase phase() const override { return phase_; }
    void FixedStep(float) override { out_.push_back(name_ + ".step"); }
    void BeforeUpdate() override { out_.push_back(name_ + ".before"); }
    void AfterUpdate() override { out_.push_back(name_ + ".after"); }

private:
    SystemPhase phase_;
    std::string name_;
    // Not owned: the vector must outlive the world that holds the probe, so the test declares
    // calls before its World.
    std::vector<std::string>& out_;
};

TEST_F(ReentrancyTest, SystemsRunInThePhaseTablesOrderWhateverOrderTheyWereMadeIn) {
    std::vector<std::string> calls;
    WorldOptions options;
    // With this step, the single Frame() below runs one fixed step, which gives each system
    // exactly one ".step" entry.
    options.fixedStep = 1.0f / 60.0f;
    World w(std::move(options));
    // The systems are added in the reverse of the expected order, so running them in insertion
    // order would fail.
    w.AddSystem(std::make_unique<PhaseProbe>(SystemPhase::Cameras, "cameras", calls));
    w.AddSystem(std::make_unique<PhaseProbe>(SystemPhase::UI, "ui", calls));
    w.AddSystem(std::make_unique<PhaseProbe>(SystemPhase::Input, "input", calls));
    w.AddSystem(std::make_unique<PhaseProbe>(SystemPhase::Physics, "physics", calls));
    w.Frame();
    // Grouped by hook first and by phase within each hook: every system finishes its step before
    // the first BeforeUpdate() runs.
    const std::vector<std::string> expected{"physics.step",   "input.step",   "ui.step",   "cameras.step",
                                            "physics.before", "input.before", "ui.before", "cameras.before",
                                            "physics.after",  "input.after",  "ui.after",  "cameras.after"};
    EXPECT_EQ(calls, expected);
}

// Stands for a game's static data: Statics<Kept>() hands out one per world, starting at 0.
struct Kept {
    int value = 0;
};

TEST_F(ReentrancyTest, StaticsBelongToTheirWorldAndSurviveSceneLoads) {
    scenetest::ContentFolder content;
    content.Scene("a", R"({"objects": [{"name": "A"}]})");
    World first(content.Options()), second(content.Options());
    first.Statics<Kept>().value = 7;
    // Still the default 0 after the first world stored 7, so the two do not share an instance.
    EXPECT_EQ(second.Statics<Kept>().value, 0);
    // A false result means the load reported no error.
    ASSERT_FALSE(first.LoadSceneNow("a"));
    EXPECT_EQ(first.Statics<Kept>().value, 7);
}

}  // namespace
