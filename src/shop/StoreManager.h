// The store balance keeper: the store's own balance "money" (saved every frame, 500 on a fresh store),
// the items owned from the start, and a development switch that wipes the store's keys at start.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/scene/Resources.h"
#include "shop/Item.h"

namespace engine {
class Text;
}

class StoreManager : public engine::Component {
public:
    bool deleteKeystash = false;
    bool showName = false;
    bool withGrayscale = false;
    bool changeBackgroundColor = false;
    int32_t money = 0;
    engine::Ref<engine::Text> money_text;
    engine::Color activeColor{1, 1, 1, 1};
    engine::Color boughtColor{1, 1, 1, 1};
    engine::Color lockedColor{1, 1, 1, 1};
    engine::AssetPath backgroundImage;
    std::vector<Item> items;

    static constexpr int32_t kFreshMoney = 500;

    void OnEnable() override;
    void Update() override;

private:
    bool started_ = false;
};
