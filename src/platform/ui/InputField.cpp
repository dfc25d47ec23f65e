// Input field editing and focus.
#include "platform/ui/InputField.h"
#include "platform/scene/Reflection.h"

#include "platform/ui/Listeners.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace engine {

GOBBLE_REGISTER(InputField, Selectable) {
    GOBBLE_FIELD(text);
    GOBBLE_FIELD(characterLimit);
    GOBBLE_FIELD(textComponent);
    GOBBLE_FIELD(onValueChanged);
    GOBBLE_FIELD(onEndEdit);
}

namespace {
// Counts UTF-8 characters, so a limit counts letters rather than bytes.
size_t CharCount(std::string_view s) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted, so a two-byte letter
    // adds 1.
    for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
    return n;
}
}  // namespace

bool InputField::isFocused() const {
    // Without a UI system in the world no field has focus.
    auto* ui = world().GetSystem<UISystem>();
    return ui && ui->focusedField() == this;
}

void InputField::SetText(std::string value) {
    // Setting the same text again notifies nobody, which also ends the loop when a binding writes
    // the same value back.
    if (value == text) return;
    text = std::move(value);
    if (Text* t = textComponent.get()) t->text = text;
    // Iterates over a copy, so a binding may change the list. `text` is read anew for each call:
    // if one binding changes it, the later ones get the new value.
    for (const Binding& b : std::vector<Binding>(onValueChanged)) InvokeBinding(b, text);
}

void InputField::Type(std::string_view typed) {
    if (!IsInteractable()) return;
    std::string next = text;
    size_t count = CharCount(next);
    // Whole characters only: a multi-byte character is taken or left as one.
    for (size_t i = 0; i < typed.size();) {
        size_t len = 1;
        while (i + len < typed.size() && (static_cast<unsigned char>(typed[i + len]) & 0xC0) == 0x80) ++len;
        // Only stops adding: text already over the limit is not cut. With a limit of 3, "ab" and
        // typed "cd" give "abc".
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        if (typed[i] != '\n' && typed[i] != '\r') {
            next.append(typed.substr(i, len));
            ++count;
        }
        i += len;
    }
    // One call for the whole input, so the bindings hear one change however many characters were
    // typed.
    SetText(std::move(next));
}

void InputField::Backspace() {
    if (!IsInteractable() || text.empty()) return;
    std::string next = text;
    // Steps back over continuation bytes to the character's first byte, so a three-byte character
    // goes in one press.
    size_t cut = next.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(next[cut]) & 0xC0) == 0x80) --cut;
    next.erase(cut);
    SetText(std::move(next));
}

void InputField::EndEdit() {
    if (!isFocused()) return;
    // Focus is dropped before the bindings run, so one that ends the edit again returns early
    // above.
    UISystem::Of(world()).Focus(nullptr);
    for (const Binding& b : std::vector<Binding>(onEndEdit)) InvokeBinding(b, text);
}

void InputField::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) UISystem::Of(world()).Focus(this);
}

void InputField::OnDisable() {
    if (isFocused()) UISystem::Of(world()).Focus(nullptr);
}

}  // namespace engine
