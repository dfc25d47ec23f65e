// The base of everything that lives in a scene, and Ref<T>: the weak handle the game keeps to scene
// objects. A Ref reads empty once its target has been freed (destroyed, or unloaded with its scene), so
// statics such as a manager's `instance` never dangle across level reloads. Going through an empty Ref
// (`->` or `*`) is a fault of the caller: it logs one error line and stops the game, never reads freed
// memory.
#pragma once

#include <cstdint>
#include <memory>
#include <typeinfo>

namespace engine {

// Logs that an empty handle to `type` was gone through, then aborts.
[[noreturn]] void DeadRefAccess(const char* type);

class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Shared by every Ref to this object; expires when the object is freed.
    std::weak_ptr<const void> LifeToken() const { return life_; }
    uint64_t instanceId() const { return instanceId_; }

protected:
    uint64_t instanceId_ = 0;

private:
    std::shared_ptr<char> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Explicit, so that a raw pointer becomes a weak handle only where the code says so.
    explicit Ref(T* target) : ptr_(target) {
        if (target) life_ = static_cast<const Object*>(target)->LifeToken();
    }
    // There is no Ref(T&): with it, a braced pair of pointers given to a list of handles would be taken
    // for a range of objects.

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The target, or nullptr once it has been freed.
    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Live(); }
    T& operator*() const { return *Live(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* Live() const {
        T* target = get();
        if (!target) DeadRefAccess(typeid(T).name());
        return target;
    }

    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

// `Ref(pointer)` names the pointee's type, also for a pointer held in a variable.
template <class T>
Ref(T*) -> Ref<T>;

}  // namespace engine
