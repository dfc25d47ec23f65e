// A hat of the shop: bought for coins (the hat is chosen, shown on the preview and marked bought) or, once
// owned, chosen again.
#pragma once

#include <cstdint>

#include "shop/WearableButton.h"

class HatButton : public WearableButton {
public:
    int32_t Hatnumber = 0;

protected:
    Kind kind() const override;
    int32_t itemIndex() const override { return Hatnumber; }
};
