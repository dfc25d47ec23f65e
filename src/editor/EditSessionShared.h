// What the editor session's files share: the name of the level's content group, the sideways direction
// of a heading, and the text of a beat's values besides its lane.
#pragma once

#include <string>
#include <string_view>

#include "editor/BeatList.h"
#include "platform/core/Math.h"

namespace editor {

inline constexpr std::string_view kContent = "Content";

inline engine::Vec3 RightOf(engine::Vec3 dir) {
    engine::Vec3 r(dir.z, 0, -dir.x);
    const float len = glm::length(r);
    return len > 1e-6f ? r / len : engine::Vec3(1, 0, 0);
}

inline std::string KeysText(const Beat& b) {
    std::string s = b.arg;
    for (const auto& [k, v] : b.keys) {
        if (k != "lane") s += "," + k + "=" + v;
    }
    return s;
}

}  // namespace editor
