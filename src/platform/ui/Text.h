// A text label: its string exactly as set (rich-text tags included), colour, size and alignment, and the
// styled runs the renderer draws, read from the string's tags when rich text is on.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/ReflectionFwd.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<std::string_view, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                           "LowerLeft",  "LowerCenter",  "LowerRight"};
};

class Text : public Graphic {
public:
    // Labels do not stop touches unless asked to (a label over a button lets the tap through to it).
    Text() { raycastTarget = false; }

    // Scene data.
    std::string text;
    float fontSize = 32;  // pixels of the reference resolution
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    // A soft dark copy drawn under the letters, so a label reads over the bright track and sky.
    bool shadow = false;

    // The string cut into runs of one style (one run of the whole string when rich text is off).
    const std::vector<TextRun>& runs() const;
    // The string without the tags that were read as tags.
    std::string plainText() const;

private:
    mutable std::vector<TextRun> runs_;
    mutable std::string parsedText_;
    mutable Color parsedColor_;
    mutable float parsedSize_ = -1;
    mutable bool parsedRich_ = false;
};

}  // namespace engine
