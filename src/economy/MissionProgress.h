// On a row of the missions screen: the mission's Chinese line (its target inside it), its progress as
// "n / target" and a bar filling toward the target, from the saved counters, every frame (a claim doubles
// the target while the screen is open).
#pragma once

#include <cstdint>
#include <string>

#include "economy/MissionDatacard.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

class MissionProgress : public engine::Component {
public:
    MissionDatacardPtr record;
    // The Chinese line: chineseBefore + target + chineseAfter.
    engine::Ref<engine::Text> chinese;
    std::string chineseBefore;
    std::string chineseAfter;
    // "n / target"; progress past the target shows the target.
    engine::Ref<engine::Text> count;
    // 0..1 of the way to the target.
    engine::Ref<engine::Slider> bar;

    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }
    void Refresh();
};
