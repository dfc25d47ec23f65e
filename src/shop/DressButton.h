// A dress of the shop: bought for coins (chosen, put on the preview and marked bought) or, once owned, chosen
// again.
#pragma once

#include <cstdint>

#include "shop/WearableButton.h"

class DressButton : public WearableButton {
public:
    int32_t number = 0;

protected:
    Kind kind() const override;
    int32_t itemIndex() const override { return number; }
};
