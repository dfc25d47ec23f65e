// The sample store panel's adverts: an interstitial and the banner each time the panel is shown.
#pragma once

#include "platform/core/World.h"

class Shop1 : public engine::Component {
public:
    void OnEnable() override;
};
