// The coin purchase the five item buttons share: a balance short of the price is refused with the
// message label; otherwise the price is taken and the item's own writes are made in one batch of the
// store, and only then is the new balance shown. A process killed at any point keeps either the item
// and the lower balance or neither.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace engine {
class Text;
}

namespace shop {

// The refusal shown for a balance below the price, and for how long.
inline constexpr std::string_view kNotEnoughCoins = "钻石不足";
inline constexpr float kRefusalSeconds = 2.0f;

// True when the purchase went through. `writes` runs inside the batch, after the price was taken.
bool CoinPurchase(engine::World& world, int32_t price, const engine::Ref<engine::Text>& balanceLabel,
                  const std::function<void(engine::Prefs&)>& writes);

// a + b without leaving the int32 range: a sum past either bound stops at the bound.
int32_t SaturatingAdd(int32_t a, int32_t b);

}  // namespace shop
