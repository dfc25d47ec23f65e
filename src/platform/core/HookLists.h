// The per-frame hook lists: the components waiting for their Start, and those with an Update, LateUpdate
// or FixedUpdate, each on an opt-in list the frame walks (no scan of the scene). Engine-internal: the
// scene tree puts components on and off them, the frame loop walks them.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

class Component;

class HookLists {
public:
    // A live component goes on the per-frame lists, or waits for its Start.
    void Schedule(Component& c);
    void Add(Component& c);
    void Remove(Component& c);

    // Start for the components that wait for it; each that is still live then goes on the lists.
    void RunStartPass();
    // One walk of a list. Components added during the walk wait for the next one; removed ones are
    // skipped.
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Drops the gaps removals left (not while a walk is running).
    void CompactAll();

    size_t updateCount() const { return lists_[kUpdate].items.size(); }

private:
    // Slots of Component::listIndex_, in the order of Component::Hook's bits.
    enum Slot : int { kUpdate = 0, kLateUpdate = 1, kFixedUpdate = 2 };
    struct List {
        std::vector<Component*> items;
        bool dirty = false;
    };
    template <void (Component::*Hook)()>
    void Dispatch(int slot);
    void Compact(int slot);

    List lists_[3];
    int dispatching_ = 0;
    std::vector<Ref<Component>> startQueue_;
};

}  // namespace engine
