// Text fields for scene data; runs are read again only when the string or the base style changed.
#include "platform/ui/Text.h"

#include "platform/scene/Reflection.h"

namespace engine {

GOBBLE_REGISTER(Text, Graphic) {
    GOBBLE_FIELD(text);
    GOBBLE_FIELD(fontSize);
    GOBBLE_FIELD(alignment);
    GOBBLE_FIELD(richText);
    GOBBLE_FIELD(shadow);
}

const std::vector<TextRun>& Text::runs() const {
    if (parsedSize_ != fontSize || parsedText_ != text || !(parsedColor_ == color) ||
        parsedRich_ != richText) {
        parsedText_ = text;
        parsedColor_ = color;
        parsedSize_ = fontSize;
        parsedRich_ = richText;
        if (richText) {
            runs_ = ParseRichText(text, color, fontSize);
        } else {
            runs_.clear();
            if (!text.empty()) runs_.push_back({text, false, false, color, fontSize});
        }
    }
    return runs_;
}

std::string Text::plainText() const {
    std::string out;
    for (const auto& r : runs()) out += r.text;
    return out;
}

}  // namespace engine
