// A piece of scene state that a system keeps a copy of elsewhere (physics keeps colliders' sizes and
// objects' layers): read and assigned like the plain value, and an assignment that changes it queues the
// owner's object for the mirroring systems (Transform::MirrorsChanged), so they look at it again without
// polling every object every step. `Owner` is the GameObject or Component the value belongs to.
#pragma once

#include <utility>

namespace engine {

class Component;
class GameObject;

// Queue the object (a component's object, once it has one) for its mirrors.
void NotifyMirrors(GameObject& owner);
void NotifyMirrors(Component& owner);

template <class T, class Owner>
class Mirrored {
public:
    Mirrored(Owner& owner, T value) : owner_(&owner), value_(std::move(value)) {}
    // The value is copied, the owner never is.
    Mirrored(const Mirrored&) = delete;
    Mirrored& operator=(const Mirrored& other) { return *this = other.value_; }
    Mirrored& operator=(const T& value) {
        if (!(value_ == value)) {
            value_ = value;
            NotifyMirrors(*owner_);
        }
        return *this;
    }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    friend bool operator==(const Mirrored& a, const T& b) { return a.value_ == b; }

private:
    Owner* owner_;
    T value_;
};

}  // namespace engine
