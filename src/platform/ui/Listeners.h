// The listeners of a widget event: bindings from scene data (called first, in their order) and functions
// added by code (called after, in the order added). One call runs every listener that was there when it
// began, even when an earlier one changes the widget; a binding whose target object is gone is skipped.
#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Binding.h"

namespace engine {

// Calls a binding from scene data. A binding with no argument of its own whose operation takes a value
// gets the event's value (a slider's number, an input field's text); the others get their own argument.
void InvokeBinding(const Binding& binding, const OpArg& value = {});

template <class... Args>
class Listeners {
public:
    using Fn = std::function<void(Args...)>;
    // Returns an id for Remove.
    int Add(Fn fn) {
        items_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void Remove(int id) {
        std::erase_if(items_, [id](const Item& i) { return i.id == id; });
    }
    void Clear() { items_.clear(); }
    size_t size() const { return items_.size(); }

    void Invoke(const std::vector<Binding>& bindings, const OpArg& value, Args... args) const {
        const std::vector<Binding> boundNow = bindings;
        const std::vector<Item> codeNow = items_;
        for (const Binding& b : boundNow) InvokeBinding(b, value);
        for (const Item& i : codeNow) {
            if (i.fn) i.fn(args...);
        }
    }

private:
    struct Item {
        int id;
        Fn fn;
    };
    std::vector<Item> items_;
    int lastId_ = 0;
};

}  // namespace engine
