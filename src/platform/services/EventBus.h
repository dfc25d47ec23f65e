// The client-event bus: the SDK layer and the placeholder advert display talk through it. A listener
// registers for one event type at a time; a dispatch calls, before it returns, every listener then
// registered for that type.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/World.h"

namespace engine {

// The parameter list that travels with an event (the game always sends an empty one).
using EventParams = std::vector<std::any>;

class ClientEventListener {
public:
    virtual ~ClientEventListener() = default;
    virtual void OnClientEventHandler(int32_t type, const EventParams& param) = 0;
};

class EventBus : public WorldService<EventBus> {
public:
    explicit EventBus(World&) {}

    // Registering the same listener twice for one type leaves one registration. A listener that is also a
    // scene component is skipped (and forgotten) once it has been freed, even if it never unregistered.
    void Register(int32_t type, ClientEventListener& listener);
    void Unregister(int32_t type, ClientEventListener& listener);
    // Calls every listener registered for `type` when the dispatch begins, in registration order, unless
    // it unregisters before its turn. No listener: nothing happens.
    void Dispatch(int32_t type, const EventParams& param = {});
    // Live registrations for a type.
    size_t ListenerCount(int32_t type) const;

    template <class E>
    requires std::is_enum_v<E>
    void Register(E type, ClientEventListener& listener) { Register(static_cast<int32_t>(type), listener); }
    template <class E>
    requires std::is_enum_v<E>
    void Unregister(E type, ClientEventListener& listener) {
        Unregister(static_cast<int32_t>(type), listener);
    }
    template <class E>
    requires std::is_enum_v<E>
    void Dispatch(E type, const EventParams& param = {}) { Dispatch(static_cast<int32_t>(type), param); }
    template <class E>
    requires std::is_enum_v<E> size_t ListenerCount(E type)
    const { return ListenerCount(static_cast<int32_t>(type)); }

private:
    struct Entry {
        ClientEventListener* listener;
        bool tracked;                    // the listener is a scene object with a lifetime
        std::weak_ptr<const void> life;  // expires when that object is freed
        bool alive() const { return !tracked || !life.expired(); }
    };
    bool IsRegistered(int32_t type, const ClientEventListener* listener) const;

    std::unordered_map<int32_t, std::vector<Entry>> listeners_;
};

}  // namespace engine
