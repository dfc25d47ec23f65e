// On the menu panel: the banner advert each time the menu shows.
#pragma once

#include "platform/core/Component.h"

class Menu : public engine::Component {
public:
    void OnEnable() override;
};
