// A call bound in scene data (a button's click, a slider's change), for the headers of the components
// that hold one; its codec is in FieldCodec.h.
#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/scene/ReflectionFwd.h"

namespace engine {

// A UI-style binding from scene data: call `op` on the `component` of `target`, with an optional argument:
// {"target": 12, "component": "Scoreboard", "op": "OnStart", "arg": 3}; null is no binding.
struct Binding {
    Ref<GameObject> target;
    std::string component;
    std::string op;
    OpArg arg;
    // False (with a warning) when the target is gone or has no such component.
    bool Invoke() const;
};

}  // namespace engine
