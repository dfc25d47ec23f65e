/*
 * Turns the outcome of a level into label texts, slider progress and saved numbers. Sums are made
 * in 64 bits and narrowed by saturation just before they are stored. FillResult compares the keys
 * held with the saved count, so it has to run before SaveLevelClaim overwrites that count.
 */
#include "player/BossResult.h"

#include <cmath>
#include <limits>
#include <string>

#include "economy/SaveKeys.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace bossresult {

int32_t Saturate(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

// Drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2. The limits are tested on the
// double, since casting one outside the int32 range is undefined; infinities end at the limits
// too.
int32_t TruncToInt(double v) {
    if (std::isnan(v)) return 0;
    double t = std::trunc(v);
    if (t <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (t >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(t);
}

void SetLabel(engine::Text* label, int64_t value) {
    if (label) label->text = std::to_string(value);
}

void AddSaved(engine::Prefs& prefs, std::string_view key, int64_t amount) {
    // Widening first keeps the sum from overflowing: 2147483647 plus 10 is stored as 2147483647.
    prefs.SetInt(key, Saturate(int64_t{prefs.GetInt(key)} + amount));
}

void SaveLevelClaim(engine::Prefs& prefs, int64_t coins, bool advanceLevel, int32_t keys) {
    engine::PrefsBatch batch(prefs);
    AddSaved(prefs, SaveKeys::kCoins, coins);
    if (advanceLevel) AddSaved(prefs, SaveKeys::kLevel, 1);
    AddSaved(prefs, SaveKeys::kBonusLevelCount, -1);
    prefs.SetInt(SaveKeys::kKeys, keys);
    prefs.SetInt(SaveKeys::kRestart, 0);
}

void MakeClaimInteractable(engine::GameObject* claim) {
    if (!claim) return;
    if (auto* button = claim->GetComponentInChildren<engine::Button>(true)) button->interactable = true;
}

void FillResult(const ResultWidgets& widgets, engine::Prefs& prefs, int32_t grow, int32_t coins,
                int32_t keys) {
    SetLabel(widgets.growText, grow);
    SetLabel(widgets.coinText, coins);
    // Two keys give 0.6; three or more fill the slider.
    if (widgets.chestSlider)
        widgets.chestSlider->SetValue(keys <= 2 ? 0.3f * static_cast<float>(keys) : 1.0f);
    SetLabel(widgets.keyCount, int64_t{keys} - SaveKeys::HeldKeys(prefs.GetInt(SaveKeys::kKeys)));
}

}  // namespace bossresult
