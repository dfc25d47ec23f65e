/*
 * Keeps one listener list per event type and calls the listeners synchronously on the dispatching
 * thread. Register and Unregister also clear freed scene objects out of the list they touch;
 * Dispatch leaves them in place and skips them.
 */
#include "platform/services/EventBus.h"

#include <algorithm>

namespace engine {

void EventBus::Register(int32_t type, ClientEventListener& listener) {
    auto& list = listeners_[type];
    // Must come before the duplicate check: a new listener can be allocated at a freed one's
    // address, and the stale entry would then make this return without registering it.
    std::erase_if(list, [](const Entry& e) { return !e.alive(); });
    for (const Entry& e : list) {
        if (e.listener == &listener) return;
    }
    Entry entry{&listener, false, {}};
    // A listener that is not an Object has no life token and counts as alive until it unregisters,
    // so it must do that before it is destroyed.
    if (auto* object = dynamic_cast<const Object*>(&listener)) {
        entry.tracked = true;
        entry.life = object->LifeToken();
    }
    list.push_back(std::move(entry));
}

void EventBus::Unregister(int32_t type, ClientEventListener& listener) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    std::erase_if(it->second, [&](const Entry& e) { return e.listener == &listener || !e.alive(); });
}

bool EventBus::IsRegistered(int32_t type, const ClientEventListener* listener) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return false;
    // Compares addresses only and never dereferences the listener, because Dispatch may ask about
    // one that has just been freed.
    for (const Entry& e : it->second) {
        if (e.listener == listener) return e.alive();
    }
    return false;
}

void EventBus::Dispatch(int32_t type, const EventParams& param) {
    auto it = listeners_.find(type);
    if (it == listeners_.end() || it->second.empty()) return;
    // A listener may register or unregister others (or itself) while it runs: walk a copy, and before each
    // call check that the listener is still registered and alive.
    std::vector<Entry> snapshot = it->second;
    for (const Entry& e : snapshot) {
        if (!IsRegistered(type, e.listener)) continue;
        e.listener->OnClientEventHandler(type, param);
    }
}

size_t EventBus::ListenerCount(int32_t type) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return 0;
    return static_cast<size_t>(
        std::count_if(it->second.begin(), it->second.end(), [](const Entry& e) { return e.alive(); }));
}

}  // namespace engine
