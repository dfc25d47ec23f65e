/*
 * Redraws one mission row by reading its target and progress afresh from the preference store,
 * under the key names its record holds, then filling whichever widgets are set.
 */
#include "economy/MissionProgress.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

GOBBLE_REGISTER(MissionProgress) {
    GOBBLE_FIELD(record);
    GOBBLE_FIELD(chinese);
    GOBBLE_FIELD(chineseBefore);
    GOBBLE_FIELD(chineseAfter);
    GOBBLE_FIELD(count);
    GOBBLE_FIELD(bar);
}

void MissionProgress::Refresh() {
    if (!record) return;
    const engine::Prefs& prefs = world().prefs();
    const int32_t target = prefs.GetInt(record->M_Limit);
    // The upper bound is raised to at least 0 because std::clamp needs low <= high; progress 7 of
    // 5 shows as 5.
    const int32_t done = std::clamp(prefs.GetInt(record->M_Name), 0, std::max(target, 0));
    if (engine::Text* t = chinese.get()) t->text = chineseBefore + std::to_string(target) + chineseAfter;
    if (engine::Text* t = count.get()) t->text = std::to_string(done) + " / " + std::to_string(target);
    if (engine::Slider* s = bar.get()) {
        s->SetValueWithoutNotify(target > 0 ? static_cast<float>(done) / static_cast<float>(target) : 0.0f);
    }
}
