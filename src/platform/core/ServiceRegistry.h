// The world's engine services (physics, input, animators, cameras, stores, ...) in their fixed phase
// table, one of each type, and the store of the game's static fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class World;

// The engine's systems in the order each frame step walks them. The table is fixed when the world is
// made, whatever order the systems are first used in; several systems of one phase run in creation order.
//   step 3  Physics    fixed steps, trigger and collision callbacks
//   step 4  Input      touches and keys of the frame sampled
//           UI         button presses, pointer and slider events (reads the input just sampled)
//           Native     messages from the native side delivered to scene objects
//           Audio      sources advanced, finished one-shots dropped
//   step 5  Animators  after every Update: states, curves and clip events
//   step 7  Cameras    after every LateUpdate: the brain places the camera
//           Service    no per-frame work (stores, libraries, the event bus, device)
// Every system's BeforeFree runs in this order too.
enum class SystemPhase : uint8_t { Physics, Input, UI, Native, Audio, Animators, Cameras, Service, Count };

// An engine service that takes part in the frame loop (physics, input, animators, cameras, ...).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Where the system sits in the world's phase table.
    virtual SystemPhase phase() const { return SystemPhase::Service; }
    // One fixed physics step of `dt` game seconds, after the components' FixedUpdate.
    virtual void FixedStep(float /*dt*/) {}
    // Input sampling and UI dispatch, before Update.
    virtual void BeforeUpdate() {}
    // After every Update (animators advance here).
    virtual void AfterUpdate() {}
    // After every LateUpdate (the camera brain places the camera here).
    virtual void AfterLateUpdate() {}
    // Just before objects are freed; a system drops what it holds for them.
    virtual void BeforeFree(const std::vector<GameObject*>& /*objects*/) {}
};

// A system the world makes on first use: `T::Of(world)` is the world's one `T`, made with `T(world)` and
// placed in its phase the first time any code asks for it (World::Service<T>). Declared as
// `class Input : public WorldService<Input>`.
template <class T>
class WorldService : public WorldSystem {
public:
    static T& Of(World& world);
};

class ServiceRegistry {
public:
    ServiceRegistry() = default;
    ~ServiceRegistry();
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    // The first system that is a `T`, or none.
    template <class T>
    T* Find() const {
        // Asked for many times a frame: the first answer for each type is kept until a system is added.
        const size_t slot = Slot<T>();
        if (slot < cache_.size() && cache_[slot].known) return static_cast<T*>(cache_[slot].system);
        T* found = nullptr;
        for (const auto& s : systems_) {
            if ((found = dynamic_cast<T*>(s.get()))) break;
        }
        if (slot >= cache_.size()) cache_.resize(slot + 1);
        cache_[slot] = {static_cast<void*>(found), true};
        return found;
    }
    // Puts a system at the end of its phase.
    void Insert(std::unique_ptr<WorldSystem> system);

    // Walks the phase table. A system made on first use inside another's hook joins the end of its
    // phase's list, so the walk stays valid and reaches it this frame if its phase is still to come.
    template <class Fn>
    void Each(Fn&& fn) {
        for (auto& phase : phases_) {
            for (size_t i = 0; i < phase.size(); ++i) fn(*phase[i]);
        }
    }

    // One `T` per registry, value-initialised on first use.
    template <class T>
    T& Statics() {
        auto& slot = statics_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Frees the systems, one at a time (a look-up while one goes finds neither it nor one gone before
    // it), then the statics.
    void Clear();

private:
    // A number of its own for every system type Find is asked for.
    static size_t NextSlot();
    template <class T>
    static size_t Slot() {
        static const size_t slot = NextSlot();
        return slot;
    }

    std::vector<std::unique_ptr<WorldSystem>> systems_;  // in creation order; they run by phases_
    std::vector<WorldSystem*> phases_[static_cast<size_t>(SystemPhase::Count)];
    struct CachedSystem {
        void* system = nullptr;  // the T* Find<T> found, or none
        bool known = false;
    };
    mutable std::vector<CachedSystem> cache_;  // by Slot
    std::unordered_map<std::type_index, std::shared_ptr<void>> statics_;
};

}  // namespace engine
