// On the result panel's title: says what was won each time the panel shows, a victory over the boss, the
// level number after a wall run, or the bonus level.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Text;
}  // namespace engine

class ResultTitle : public engine::Component {
public:
    engine::Ref<engine::Text> label;

    void OnEnable() override;
    // The title for a level won: `level` is the level number played.
    static std::string TitleFor(bool wallRun, bool bonus, int32_t level);
};
