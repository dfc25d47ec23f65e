// The saved cosmetic choices as the character and the shop preview read them: an index key and its
// activation key, and the list the index points into.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"

namespace cosmetics {

// The chosen index when its gate holds (activation exactly 1) and it lies inside a list of `count`
// entries; a stale index from an older layout counts as a gate that does not hold.
inline std::optional<size_t> GatedIndex(const engine::Prefs& prefs, std::string_view indexKey,
                                        std::string_view gateKey, size_t count) {
    const int32_t index = prefs.GetInt(indexKey);
    if (prefs.GetInt(gateKey) != 1 || index < 0 || static_cast<size_t>(index) >= count) return std::nullopt;
    return static_cast<size_t>(index);
}

// Shows the hat at `index` and hides every other one; a hat missing from the layout is skipped.
inline void ShowOnlyHat(const std::vector<engine::Ref<engine::GameObject>>& hats, size_t index) {
    for (size_t i = 0; i < hats.size(); ++i) {
        if (engine::GameObject* hat = hats[i].get()) hat->SetActive(i == index);
    }
}

}  // namespace cosmetics
