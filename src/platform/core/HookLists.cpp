/*
 * Queues a component until RunStartPass has started it, then lists it once for each per-frame hook
 * it overrides. listIndex_ holds its place in each list, so Remove can blank the entry without a
 * search. Compact closes those gaps before a walk, but not while one is running.
 */
#include "platform/core/HookLists.h"

#include "platform/core/Component.h"

namespace engine {

void HookLists::Schedule(Component& c) {
    if (c.started_) {
        Add(c);
    } else if (!c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
}

void HookLists::Add(Component& c) {
    for (int slot = 0; slot < 3; ++slot) {
        // Slots match hook bits: slot 2 tests 1 << 2 = 4, kHookFixedUpdate. An index of 0 or more
        // means already listed, so a repeated Add changes nothing.
        if ((c.hooks_ & (1u << slot)) && c.listIndex_[slot] < 0) {
            c.listIndex_[slot] = static_cast<int>(lists_[slot].items.size());
            lists_[slot].items.push_back(&c);
        }
    }
}

void HookLists::Remove(Component& c) {
    for (int slot = 0; slot < 3; ++slot) {
        int& idx = c.listIndex_[slot];
        if (idx >= 0) {
            lists_[slot].items[static_cast<size_t>(idx)] = nullptr;
            lists_[slot].dirty = true;
            idx = -1;
        }
    }
}

void HookLists::Compact(int slot) {
    List& list = lists_[slot];
    if (!list.dirty || dispatching_ > 0) return;
    size_t out = 0;
    for (Component* c : list.items) {
        if (!c) continue;
        // In {A, null, C}, C moves from 2 to 1; with a stale index, Remove would blank the wrong
        // entry.
        c->listIndex_[slot] = static_cast<int>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.dirty = false;
}

void HookLists::CompactAll() {
    for (int slot = 0; slot < 3; ++slot) Compact(slot);
}

template <void (Component::*Hook)()>
void HookLists::Dispatch(int slot) {
    Compact(slot);
    List& list = lists_[slot];
    ++dispatching_;
    // Components added during the loop wait for the next frame; removed ones read as null.
    const size_t n = list.items.size();
    // Walks by index because a hook may add components and reallocate the vector.
    for (size_t i = 0; i < n; ++i) {
        if (Component* c = list.items[i]) (c->*Hook)();
    }
    --dispatching_;
}

void HookLists::RunFixedUpdate() {
    Dispatch<&Component::FixedUpdate>(kFixedUpdate);
}

void HookLists::RunUpdate() {
    Dispatch<&Component::Update>(kUpdate);
}

void HookLists::RunLateUpdate() {
    Dispatch<&Component::LateUpdate>(kLateUpdate);
}

void HookLists::RunStartPass() {
    std::vector<Ref<Component>> queue;
    // Components queued during a Start land in the emptied startQueue_ and wait for the next pass.
    queue.swap(startQueue_);
    for (auto& ref : queue) {
        Component* c = ref.get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        // Set before Start runs, so a Schedule from inside it calls Add instead of queueing again.
        c->started_ = true;
        c->Start();
        if (c->isActiveAndEnabled()) Add(*c);
    }
}

}  // namespace engine
