// The tab of the other SDK methods: the resource address, the cloud archive, analytics events, the
// blocked-words check and the channel number.
#pragma once

#include "platform/core/World.h"

namespace engine {
class Button;
}

class OtherPanel : public engine::Component {
public:
    engine::Ref<engine::Button> getQueryGameDateURL;
    engine::Ref<engine::Button> setGameArchive;
    engine::Ref<engine::Button> getGameArchive;
    engine::Ref<engine::Button> clearGameArchive;
    engine::Ref<engine::Button> UmCustomEvent;
    engine::Ref<engine::Button> UmCustomEvents;
    engine::Ref<engine::Button> getBlockedWords;
    engine::Ref<engine::Button> requestChannelValue;

    void Start() override;
};
