/*
 * Places the bonus mark once, at Start, from the level and countdown the loader holds. The loader
 * must have set both by then, which it does when first enabled. Without a loader the mark is
 * hidden.
 */
#include "flow/BonusMark.h"

#include "flow/LoadLevel.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/RectTransform.h"

GOBBLE_REGISTER(BonusMark) {
    GOBBLE_FIELD(mark);
    GOBBLE_FIELD(currentSize);
    GOBBLE_FIELD(comingSize);
}

// With level 7, countdown 2 and no bonus now, the block starts at 6 and the bonus follows level 8,
// so 3 slots come before it.
std::optional<int> BonusMark::SlotsBefore(int32_t level, int32_t countdown, bool bonus) {
    if (level < 1) return std::nullopt;
    // The track's block of five: 1-5, 6-10, ...
    const int64_t first = (static_cast<int64_t>(level) - 1) / 5 * 5 + 1;
    // The level the bonus follows: the one before this load's, or the last of the countdown's levels.
    if (!bonus && countdown < 1) return std::nullopt;
    // Widened to 64 bits so a level near the 32-bit limit plus the countdown can't overflow.
    const int64_t after = bonus ? static_cast<int64_t>(level) - 1 : static_cast<int64_t>(level) + countdown - 1;
    const int64_t before = after - first + 1;
    if (before < 0 || before > 5) return std::nullopt;
    return static_cast<int>(before);
}

void BonusMark::Place(std::optional<int> slotsBefore, bool bonus) {
    engine::GameObject* m = mark.get();
    if (!m) return;
    m->SetActive(slotsBefore.has_value());
    if (!slotsBefore) return;
    if (auto* r = m->GetComponent<engine::RectTransform>()) {
        // Each slot is a fifth of the row, so 3 slots before the bonus put the mark at 0.6.
        const float x = 0.2f * static_cast<float>(*slotsBefore);
        r->anchorMin.x = x;
        r->anchorMax.x = x;
        const float size = bonus ? currentSize : comingSize;
        r->sizeDelta = {size, size};
    }
}

void BonusMark::Start() {
    engine::World& w = world();
    LoadLevel* loader = LoadLevel::instance(w).get();
    if (!loader) {
        Place(std::nullopt, false);
        return;
    }
    const bool bonus = LoadLevel::isBonus(w);
    Place(SlotsBefore(loader->currentlevel, loader->BonusLevelId, bonus), bonus);
}
