// What both boss fighters and the player runner do alike with the result panel and the saves: the
// clamped integer arithmetic of the pay-out, the labels, the chest progress and the key count.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {
class Button;
class GameObject;
class Prefs;
class Slider;
class Text;
}  // namespace engine

namespace bossresult {

// Clamped to the int32 range, so a huge pay-out saturates rather than wrapping.
int32_t Saturate(int64_t v);
// trunc() into int32: out-of-range values are clamped and NaN reads as 0.
int32_t TruncToInt(double v);
void SetLabel(engine::Text* label, int64_t value);
// Adds to a saved integer, saturating.
void AddSaved(engine::Prefs& prefs, std::string_view key, int64_t amount);
// A won level's claim, written as one batch of the store so that a process killed part-way keeps all of
// it or none: `coins` more, one more level when `advanceLevel`, the bonus countdown one down, the keys
// held and the replay flag cleared.
void SaveLevelClaim(engine::Prefs& prefs, int64_t coins, bool advanceLevel, int32_t keys);
// The claim button somewhere under `claim` (inactive ones too) can be pressed.
void MakeClaimInteractable(engine::GameObject* claim);

// The result panel's grow and coin labels, the chest progress for the keys held (0.3 a key, full from
// three) and the keys found in this level (those held less those saved).
struct ResultWidgets {
    engine::Text* growText = nullptr;
    engine::Text* coinText = nullptr;
    engine::Slider* chestSlider = nullptr;
    engine::Text* keyCount = nullptr;
};
void FillResult(const ResultWidgets& widgets, engine::Prefs& prefs, int32_t grow, int32_t coins,
                int32_t keys);

}  // namespace bossresult
