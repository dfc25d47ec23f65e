// Button and pointer-trigger fields for scene data, and the binding call shared by the widgets.
#include "platform/ui/Button.h"
#include "platform/scene/Reflection.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/UISystem.h"

namespace engine {

GOBBLE_REGISTER(Button, Selectable) {
    GOBBLE_FIELD(onClick);
    GOBBLE_OP_AS("Click", ClickOp);
}

GOBBLE_REGISTER(PointerTrigger) {
    GOBBLE_FIELD(onPointerDown);
    GOBBLE_FIELD(onPointerUp);
}

// The event's value is used only when the binding has no argument of its own and its operation
// accepts the value; in every other case the binding runs as stored.
void InvokeBinding(const Binding& binding, const OpArg& value) {
    if (!binding.target) return;
    if (std::holds_alternative<std::monostate>(binding.arg) &&
        !std::holds_alternative<std::monostate>(value)) {
        const TypeInfo* info = TypeRegistry::Find(binding.component);
        const OpInfo* op = info ? info->FindOp(binding.op) : nullptr;
        OpArg arg = value;
        // Sliders with whole numbers feed operations that take an int.
        if (op && op->kind == ArgKind::Int) {
            // Rounds to nearest, halves away from zero: 2.5 reaches the operation as 3, and -2.5
            // as -3.
            if (const float* f = std::get_if<float>(&value)) arg = static_cast<int32_t>(std::lround(*f));
        }
        OpArg converted;
        // The conversion only tests whether the value fits; the copied binding carries the
        // unconverted `arg`, and `converted` is dropped. The copy is needed because the caller's
        // binding is const and must stay without an argument for the next event.
        if (op && op->kind != ArgKind::None && ConvertArg(arg, *op, converted)) {
            Binding withValue = binding;
            withValue.arg = std::move(arg);
            withValue.Invoke();
            return;
        }
    }
    binding.Invoke();
}

void Button::Awake() {
    UISystem::Of(world());
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    GameCallScope guard(world());
    listeners_.Invoke(onClick, {});
    return true;
}

}  // namespace engine
