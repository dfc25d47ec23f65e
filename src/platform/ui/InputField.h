// A one-line text entry: a tap focuses it, typed text goes in (up to a limit), backspace takes the last
// character off, return ends the edit. Bindings without an argument whose operation takes a string get
// the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Binding.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Text;
class InputField : public Selectable {
public:
    // Scene data.
    std::string text;
    int32_t characterLimit = 0;  // 0: no limit
    Ref<Text> textComponent;     // shows the text, when set
    std::vector<Binding> onValueChanged;
    std::vector<Binding> onEndEdit;

    bool isFocused() const;
    void SetText(std::string value);
    // What the UI system calls for the focused field.
    void Type(std::string_view typed);
    void Backspace();
    void EndEdit();

    void OnPointerClick(const PointerEvent&) override;
    void OnDisable() override;
};

}  // namespace engine
