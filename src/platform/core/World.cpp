/*
 * Object and scene calls pass straight to the scene tree and the scene manager; what the code does
 * itself is build the world, tear it down and run its frames. Frame sets the values in time_
 * first, because the later steps read them, then gives control in turn to the scene manager, the
 * hook lists, the registered systems and the scheduler. Objects destroyed on the way are freed
 * near the end of the frame, after the last hooks have run.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneTree.h"
#include "platform/core/Scheduler.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Resources.h"

namespace engine {

namespace {
std::filesystem::path ResolveContentDir(const std::filesystem::path& given) {
    if (!given.empty()) return given;
    // A variable set to an empty string counts as unset, so the content folder never becomes an
    // empty path.
    if (const char* env = std::getenv("GOBBLE_DATA"); env && *env) return env;
    return std::filesystem::path(GOBBLE_SOURCE_DIR) / "data";
}
}  // namespace

// A depth is counted instead of setting a flag, so when scopes nest, inGameCall() stays true until
// the outermost one ends.
GameCallScope::GameCallScope(World& world) : world_(world) {
    ++world_.hookDepth_;
}

GameCallScope::~GameCallScope() {
    --world_.hookDepth_;
}

// Members are initialised in the order the header declares them, so options_ must stay declared
// before contentDir_, random_ and prefs_, which read it. The tree, scheduler and scene manager
// receive a world that is still being built.
World::World(WorldOptions options)
    : options_(std::move(options)),
      contentDir_(ResolveContentDir(options_.contentDir)),
      random_(std::make_unique<Random>(options_.seed)),
      clock_(std::make_unique<Clock>()),
      prefs_(options_.prefs ? std::move(options_.prefs) : Prefs::InMemory()),
      resources_(std::make_unique<Resources>(contentDir_)),
      tree_(std::make_unique<SceneTree>(*this)),
      scheduler_(std::make_unique<Scheduler>(*this)),
      scenes_(std::make_unique<SceneManager>(*this)) {
    // A step of zero or less keeps the default: with a step of 0 the physics loop in Frame would
    // never end.
    if (options_.fixedStep > 0) time_.fixedDeltaTime = options_.fixedStep;
}

World::~World() {
    // Coroutine frames first: they may hold handles into the objects. Then the systems, while the
    // objects are still there, and the objects last.
    scheduler_->DestroyAll();
    tree_->ForgetSequences();
    services_.Clear();
    tree_->Clear();
}

bool World::FirstWarning(const Object& object, std::string_view key) {
    std::string id = std::to_string(object.instanceId());
    // The line break keeps id and key apart: without it object 1 with key "2x" and object 12 with
    // key "x" would both give "12x".
    id.append(1, '\n').append(key);
    return warned_.insert(std::move(id)).second;
}

void World::SetPrefs(std::unique_ptr<Prefs> prefs) {
    // Null brings a fresh in-memory store, so prefs() can always dereference. A reference taken
    // from prefs() earlier may dangle after this call.
    prefs_ = prefs ? std::move(prefs) : Prefs::InMemory();
}

// ---------------------------------------------------------------------------------------------------------
// Objects: the scene tree's

GameObject& World::CreateObject(std::string name, Transform* parent) {
    return tree_->CreateObject(std::move(name), parent);
}

void World::Destroy(GameObject* object, float delay) {
    // Null, a repeated request and an object already being freed are all ignored, so callers may
    // ask twice.
    if (!object || object->destroyRequested_ || object->freeing_) return;
    if (delay > 0) {
        scheduler_->DestroyLater(*object, delay);
        return;
    }
    tree_->Destroy(*object);
}

void World::Destroy(Component* component) {
    if (component) tree_->Destroy(*component);
}

void World::DontDestroyOnLoad(GameObject& object) {
    scenes_->DontDestroyOnLoad(object);
}

GameObject* World::Find(std::string_view name) const {
    return tree_->Find(name);
}

GameObject* World::FindWithTag(std::string_view tag) const {
    return tree_->FindWithTag(tag);
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    return tree_->FindGameObjectsWithTag(tag);
}

GameObject* World::FindByPath(std::string_view path) const {
    return tree_->FindByPath(path);
}

const std::vector<Transform*>& World::rootTransforms() const {
    return tree_->roots();
}

size_t World::objectCount() const {
    return tree_->objectCount();
}

// ---------------------------------------------------------------------------------------------------------
// Scenes: the scene manager's

void World::LoadScene(int buildIndex) {
    scenes_->Request(buildIndex);
}

void World::LoadScene(std::string_view name) {
    scenes_->Request(name);
}

Status World::LoadSceneNow(std::string_view name) {
    return scenes_->LoadNow(name);
}

Status World::LoadSceneNow(int buildIndex) {
    return scenes_->LoadNow(buildIndex);
}

const std::optional<std::string>& World::failedSceneLoad() const {
    return scenes_->failedLoad();
}

const std::string& World::sceneName() const {
    return scenes_->sceneName();
}

int World::sceneBuildIndex() const {
    return scenes_->sceneBuildIndex();
}

const std::vector<std::string>& World::buildList() {
    return scenes_->buildList();
}

// ---------------------------------------------------------------------------------------------------------
// The frame

void World::Frame(float realDelta) {
    // A long frame is cut to the limit: with the default of 0.1, a stall of 0.25 seconds counts as
    // 0.1, which also bounds the physics steps it can cause.
    float dt = realDelta < 0 ? options_.fixedFrameTime : std::min(realDelta, options_.maxFrameTime);
    // Written as a negation so that NaN, which fails every comparison, becomes 0 too and cannot
    // spoil the running totals below.
    if (!(dt >= 0)) dt = 0;
    time_.frameCount++;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;

    SceneTree& tree = *tree_;
    HookLists& hooks = tree.hooks();
    Scheduler& scheduler = *scheduler_;
    // 1. A scene load requested last frame.
    scenes_->RunRequestedLoad();
    // Made after the requested load, so that load does not count as running inside a game call,
    // and kept to the end of the function, so every later step does.
    GameCallScope guard(*this);
    // 2. Start for components that have not started.
    hooks.RunStartPass();
    // 3. Physics in fixed steps of game time. Systems run in the phase table's order.
    if (time_.timeScale > 0) {
        fixedAccumulator_ += time_.deltaTime;
        float frameDelta = time_.deltaTime;
        // Copied before the loop, so a hook that changes fixedDeltaTime affects the next frame and
        // not the steps still due in this one.
        const float step = time_.fixedDeltaTime;
        // The epsilon lets a step run when rounding leaves the sum just short of it; the sum may
        // then dip slightly below zero, which the next frame makes up. With a step of 0.02, a
        // frame of 0.05 runs two steps and carries about 0.01 over.
        while (fixedAccumulator_ + Scheduler::kTimeEpsilon >= step) {
            fixedAccumulator_ -= step;
            // Code that reads deltaTime during a fixed step gets the step's length; the frame's
            // own value is put back after the loop, before Update.
            time_.deltaTime = step;
            hooks.RunFixedUpdate();
            services_.Each([step](WorldSystem& s) { s.FixedStep(step); });
        }
        time_.deltaTime = frameDelta;
    }
    // 4. Input and UI.
    services_.Each([](WorldSystem& s) { s.BeforeUpdate(); });
    // 5. Update, then animators.
    hooks.RunUpdate();
    services_.Each([](WorldSystem& s) { s.AfterUpdate(); });
    // 6. Sequences, delayed calls and delayed destroys.
    scheduler.ResumeDue(false);
    scheduler.RunTimers();
    // 7. LateUpdate, then the cameras.
    hooks.RunLateUpdate();
    services_.Each([](WorldSystem& s) { s.AfterLateUpdate(); });
    // 8. End-of-frame waits.
    scheduler.ResumeDue(true);
    // 9. Destroyed objects are freed.
    tree.FreeDestroyed();
    scheduler.Sweep();
    hooks.CompactAll();
}

void World::RunFrames(int count) {
    // Called without a delta, so each frame lasts fixedFrameTime whatever the real clock says.
    for (int i = 0; i < count; ++i) Frame();
}

}  // namespace engine
