// A seeded random driver for the kernel's re-entrancy: inside every kind of hook, sequence step and
// delayed call it does random legal things (create, destroy with and without delay, reparent, show and
// hide, add and remove components, start and stop sequences, instantiate templates, load scenes), then
// checks the world's invariants. A failing seed prints itself; GOBBLE_STRESS_SEED=N replays just that one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Resources.h"

using namespace engine;

namespace {

// Runs a world under random load and reports broken rules together with the seed that caused them.
// For each frame RunSeed lets the Driver act between frames, runs the frame and then walks the
// hierarchy. The Chaos hooks fired on the way check their own state and call back into
// Driver::Act, which may fire further hooks, so actions nest. The hooks find the driver through
// g_driver, which has to be set before the world is built and cleared only after it is gone.
// Findings collect in the Ledger and become test failures once the world is destroyed.
class Chaos;

// What every Chaos component reports about itself, by id, so the checks outlive the components.
struct Ledger {
    struct Life {
        int constructed = 0;
        int freed = 0;
        bool destroyHook = false;
    };
    std::unordered_map<int, Life> lives;
    std::vector<std::string> violations;
    int nextId = 1;
    // Out of line: inlined into its callers, GCC 12 at -O3 warns falsely about the string copies.
    [[gnu::noinline]] void Violation(std::string what) {
        // The cap keeps the output short when one broken rule repeats many times within a frame;
        // RunSeed starts no further frame once anything is listed here.
        if (violations.size() < 20) violations.push_back(std::move(what));
    }
};

// The driver of one run: its random stream, its world and its template.
struct Driver {
    std::mt19937 rng;
    World* world = nullptr;
    std::shared_ptr<const Template> tmpl;
    Ledger ledger;
    int depth = 0;
    int actions = 0;

    // Draws from 0 to n - 1, so n must be at least 1; callers test for an empty list first. A
    // run's choices all come from this one stream, so adding, dropping or reordering a draw
    // changes what a given seed replays.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool Chance(int percent) { return Pick(100) < percent; }
    // Half the draws give zero at once; the others give 0 to 0.18 seconds in steps of 0.02.
    float Delay() { return Chance(50) ? 0.0f : static_cast<float>(Pick(10)) * 0.02f; }
    std::vector<GameObject*> Objects() const;
    std::vector<Chaos*> Components() const;
    void Act(const char* where);
};

Driver* g_driver = nullptr;

class Chaos : public Component {
public:
    Chaos() : id(g_driver ? g_driver->ledger.nextId++ : 0) {
        if (g_driver) g_driver->ledger.lives[id].constructed++;
    }
    ~Chaos() override {
        if (g_driver) g_driver->ledger.lives[id].freed++;
    }
    const int id;

    // Hooks that must never reach a component whose destroy was requested (its own or its object's).
    void Check(const char* hook) {
        if (!g_driver) return;
        if (g_driver->ledger.lives[id].destroyHook) {
            g_driver->ledger.Violation(std::string(hook) + " after OnDestroy on #" + std::to_string(id));
        }
        if (gameObject().destroying()) {
            g_driver->ledger.Violation(std::string(hook) + " on a dying object, #" + std::to_string(id));
        }
    }
    // Awake is not held to the liveness check, because a component that is disabled still gets it.
    // The hooks that go through Live need an active object and an enabled component.
    void Awake() override { Hook("Awake"); }
    void OnEnable() override { Live("OnEnable"); }
    void Start() override { Live("Start"); }
    void Update() override { Live("Update"); }
    void LateUpdate() override { Live("LateUpdate"); }
    void FixedUpdate() override { Live("FixedUpdate"); }
    void OnDisable() override {
        // Check is not used here, since destroying an object runs OnDisable while the object is
        // already marked as dying. Only the order is tested: OnDisable has to come before
        // OnDestroy.
        if (g_driver && g_driver->ledger.lives[id].destroyHook)
            g_driver->ledger.Violation("OnDisable after OnDestroy");
        if (g_driver) g_driver->Act("OnDisable");
    }
    void OnDestroy() override {
        if (!g_driver) return;
        if (g_driver->ledger.lives[id].destroyHook) g_driver->ledger.Violation("OnDestroy twice");
        // Set before Act, so that a hook reaching this component from within its own OnDestroy is
        // already reported.
        g_driver->ledger.lives[id].destroyHook = true;
        g_driver->Act("OnDestroy");
    }
    void Poke() { Hook("Invoke"); }

    Sequence Wander(int steps) {
        for (int i = 0; i < steps; ++i) {
            // Tests the component whose Wander this is. Act may start one component's routine on
            // another, and a step that runs after the routine's own component had its OnDestroy is
            // reported even if the starter is still alive.
            Check("sequence step");
            if (g_driver) g_driver->Act("sequence");
            switch (i % 3) {
                case 0:
                    co_await WaitFrame{};
                    break;
                case 1:
                    co_await WaitSeconds{0.03f};
                    break;
                default:
                    co_await WaitEndOfFrame{};
                    break;
            }
        }
    }

private:
    // Hooks that only a live component gets.
    void Live(const char* hook) {
        if (g_driver && !isActiveAndEnabled()) {
            g_driver->ledger.Violation(std::string(hook) + " while not live: active " +
                                       std::to_string(gameObject().activeInHierarchy()) + ", enabled " +
                                       std::to_string(enabled()) + ", #" + std::to_string(id));
        }
        Hook(hook);
    }
    void Hook(const char* hook) {
        // Check comes first because Act may destroy this very component, after which the same
        // check would report a violation that the hook did not commit.
        Check(hook);
        if (g_driver) g_driver->Act(hook);
    }
};

GOBBLE_REGISTER(Chaos) {
    GOBBLE_OP(Poke);
}
GOBBLE_REGISTER_AT_LOAD(Chaos);

// Walks down from the roots with its own stack. Inactive objects are included, so Act can pick
// them and switch them back on.
std::vector<GameObject*> Driver::Objects() const {
    std::vector<GameObject*> out;
    std::vector<Transform*> stack(world->rootTransforms().begin(), world->rootTransforms().end());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        out.push_back(&t->gameObject());
        for (Transform* c : t->children()) stack.push_back(c);
    }
    return out;
}

std::vector<Chaos*> Driver::Components() const {
    std::vector<Chaos*> out;
    for (GameObject* o : Objects()) {
        for (Chaos* c : o->GetComponents<Chaos>()) out.push_back(c);
    }
    return out;
}

// Performs at most one action of its own per call. `depth` counts the Act calls in progress: a
// hook called straight from the frame loop sees 0 and acts 25 times in 100, one fired by an action
// sees 1 or 2 and acts 10 times in 100, and at 3 nothing happens, which bounds the recursion.
void Driver::Act(const char* where) {
    (void)where;
    // Nested hooks act too, but not without end; most hooks do nothing, as in a real scene.
    if (depth >= 3 || !Chance(depth == 0 ? 25 : 10)) return;
    ++depth;
    ++actions;
    World& w = *world;
    std::vector<GameObject*> objects = Objects();
    const bool crowded = objects.size() > 60;
    GameObject* some =
        objects.empty() ? nullptr : objects[static_cast<size_t>(Pick(static_cast<int>(objects.size())))];
    std::vector<Chaos*> comps = Components();
    Chaos* comp = comps.empty() ? nullptr : comps[static_cast<size_t>(Pick(static_cast<int>(comps.size())))];
    // Above 60 objects only cases 0 to 3 can be drawn. These destroy or toggle and create nothing
    // themselves, so the world tends to shrink again; otherwise all 14 cases are possible.
    switch (Pick(crowded ? 4 : 14)) {
        case 0:
        case 1:
            if (some) w.Destroy(some, Delay());
            break;
        case 2:
            if (comp) w.Destroy(comp);
            break;
        case 3:
            if (some) some->SetActive(!some->activeSelf());
            break;
        case 4:
            if (some && !objects.empty()) {
                // `to` comes from the same list as `some`, so it may be that object itself or one
                // below it. SetParent has to cope with such a request without breaking the tree.
                GameObject* to = Chance(20)
                                     ? nullptr
                                     : objects[static_cast<size_t>(Pick(static_cast<int>(objects.size())))];
                some->transform().SetParent(to ? &to->transform() : nullptr, Chance(50));
            }
            break;
        case 5:
        case 6: {
            GameObject& made = w.CreateObject("made", some && Chance(70) ? &some->transform() : nullptr);
            if (Chance(80)) made.AddComponent<Chaos>();
            break;
        }
        case 7:
            if (some) some->AddComponent<Chaos>();
            break;
        case 8:
            if (comp) {
                // Either its own routine or another component's.
                Chaos* runner = Chance(50) || comps.empty()
                                    ? comp
                                    : comps[static_cast<size_t>(Pick(static_cast<int>(comps.size())))];
                comp->StartSequence(runner->Wander(1 + Pick(6)));
            }
            break;
        case 9:
            if (comp) comp->StopAllSequences();
            break;
        case 10:
            if (comp) comp->Invoke("Poke", Delay());
            break;
        case 11:
            if (tmpl) Instantiate(w, *tmpl, some && Chance(50) ? &some->transform() : nullptr);
            break;
        case 12:
            if (Chance(10)) {
                if (Chance(50)) {
                    w.LoadScene("stress");
                } else {
                    EXPECT_FALSE(w.LoadSceneNow("stress"));  // inside a hook: a request for the next frame
                }
            }
            break;
        case 13:
            if (some && Chance(20) && !some->transform().parent()) w.DontDestroyOnLoad(*some);
            break;
    }
    --depth;
}

// Every object the world holds is reachable from a root, once, with matching parent links.
void CheckReachable(World& w, Ledger& ledger) {
    size_t reached = 0;
    std::vector<Transform*> stack(w.rootTransforms().begin(), w.rootTransforms().end());
    for (Transform* r : w.rootTransforms()) {
        if (r->parent()) ledger.Violation("a root with a parent");
    }
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        ++reached;
        for (Transform* c : t->children()) {
            if (c->parent() != t) ledger.Violation("a child whose parent link is wrong");
            stack.push_back(c);
        }
    }
    // A world that holds 5 objects but has lost the link to a subtree of 2 gives "reachable 3 of
    // 5"; an object listed under two parents raises the count instead.
    if (reached != w.objectCount()) {
        std::ostringstream text;
        text << "reachable " << reached << " of " << w.objectCount();
        ledger.Violation(text.str());
    }
}

const char* kTemplate = R"({"name": "Tmpl", "components": [{"type": "Chaos"}],
  "children": [{"name": "Kid", "components": [{"type": "Chaos"}],
                "children": [{"name": "GrandKid", "active": false, "components": [{"type": "Chaos"}]}]}]})";
const char* kScene = R"({"objects": [
  {"name": "Root", "components": [{"type": "Chaos"}], "children": [{"name": "Leaf", "components": [{"type": "Chaos"}]}]},
  {"name": "Other", "components": [{"type": "Chaos"}, {"type": "Chaos"}]}]})";

void RunSeed(uint32_t seed, int frames) {
    scenetest::ContentFolder content;
    content.Scene("stress", kScene);
    content.Template("Stress/Tmpl", kTemplate);
    // The warnings (sequences refused on dying objects, loads deferred) are expected by the thousand.
    CaptureLogSink quiet;
    Driver driver;
    driver.rng.seed(seed);
    g_driver = &driver;
    {
        // The inner block ends the world's life while g_driver and the ledger still exist, so the
        // destructors of the last components are counted too.
        World world(content.Options());
        driver.world = &world;
        driver.tmpl = world.resources().Load("Stress/Tmpl");
        ASSERT_TRUE(driver.tmpl);
        ASSERT_FALSE(world.LoadSceneNow("stress"));
        for (int f = 0; f < frames && driver.ledger.violations.empty(); ++f) {
            // Between frames too, and a fresh copy when everything has gone.
            if (driver.Components().empty()) Instantiate(world, *driver.tmpl);
            driver.Act("between frames");
            world.Frame();
            CheckReachable(world, driver.ledger);
        }
        // The driver outlives the world, so it has to let go of its template here, while the world
        // that loaded it still exists.
        driver.tmpl.reset();
    }
    g_driver = nullptr;
    for (const auto& [id, life] : driver.ledger.lives) {
        // An id is handed out once per run, so both counts must be exactly 1: no free means a
        // leaked component, two mean a double delete.
        if (life.constructed != 1 || life.freed != 1) {
            std::ostringstream text;
            text << "#" << id << " made " << life.constructed << " times, freed " << life.freed << " times";
            driver.ledger.Violation(text.str());
        }
    }
    for (const std::string& v : driver.ledger.violations) {
        ADD_FAILURE() << "seed " << seed << ": " << v << " (replay with GOBBLE_STRESS_SEED=" << seed << ")";
    }
    EXPECT_GT(driver.actions, 100) << "seed " << seed << " barely did anything";
}

TEST(KernelStressTest, RandomHooksKeepTheWorldSound) {
    // An empty variable counts as unset, and text that is not a number is read as seed 0. A replay
    // runs 600 frames where the sweep runs 300, so it passes through the sweep's frames for that
    // seed and then goes on.
    if (const char* one = std::getenv("GOBBLE_STRESS_SEED"); one && *one) {
        RunSeed(static_cast<uint32_t>(std::strtoul(one, nullptr, 10)), 600);
        return;
    }
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RunSeed(seed, 300);
        if (HasFailure()) return;
    }
}

}  // namespace
