// On the result panel: an interstitial and a big native advert each time the panel shows.
#pragma once

#include "platform/core/Component.h"

class PlayResult : public engine::Component {
public:
    void OnEnable() override;
};
