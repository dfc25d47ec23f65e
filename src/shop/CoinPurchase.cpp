#include "shop/CoinPurchase.h"

#include <limits>
#include <string>

#include "economy/SaveKeys.h"
#include "economy/ShowTipsText.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

namespace shop {

namespace {

int32_t Clamp32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace

int32_t SaturatingAdd(int32_t a, int32_t b) {
    return Clamp32(static_cast<int64_t>(a) + b);
}

bool CoinPurchase(engine::World& world, int32_t price, const engine::Ref<engine::Text>& balanceLabel,
                  const std::function<void(engine::Prefs&)>& writes) {
    engine::Prefs& prefs = world.prefs();
    int32_t coins = prefs.GetInt(SaveKeys::kCoins);
    if (coins < price) {
        // A scene without the message label still refuses, silently.
        if (ShowTipsText* tips = ShowTipsText::instance(world).get())
            tips->Show(std::string(kNotEnoughCoins), kRefusalSeconds);
        return false;
    }
    {
        engine::PrefsBatch batch(prefs);
        // A negative price from a bad layout would pay out; the sum stops at the int32 bound.
        coins = Clamp32(static_cast<int64_t>(coins) - price);
        prefs.SetInt(SaveKeys::kCoins, coins);
        if (writes) writes(prefs);
    }
    if (engine::Text* label = balanceLabel.get())
        label->text = std::to_string(prefs.GetInt(SaveKeys::kCoins));
    return true;
}

}  // namespace shop
