// Rich-text labels: the tags <b>, <i>, <color=...> and <size=...> split a label's string into runs of one
// style each, for drawing. A tag that is not one of these, is badly formed, or is not closed in the right
// order is shown as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    Color color;
    float size = 0;
    bool operator==(const TextRun&) const = default;
};

// The runs of `text`; text outside any colour or size tag takes `baseColor` and `baseSize`. Neighbouring
// runs of the same style are merged and empty ones left out.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize);

// A colour as the tags write it: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a name ("red", "white", ...).
bool ParseTagColor(std::string_view value, Color& out);

}  // namespace engine
