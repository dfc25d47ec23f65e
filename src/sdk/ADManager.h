// The placeholder advert display used without a native SDK: the default SDK interface's advert requests
// arrive on the client-event bus and raise these panels. Only the banner is ever hidden here; the other
// panels close themselves.
#pragma once

#include "platform/core/World.h"
#include "platform/services/EventBus.h"

class ADManager : public engine::Component, public engine::ClientEventListener {
public:
    engine::Ref<engine::GameObject> banner;
    engine::Ref<engine::GameObject> inter;
    engine::Ref<engine::GameObject> video;
    engine::Ref<engine::GameObject> bigNative;

    void Start() override;
    void OnDestroy() override;
    void OnClientEventHandler(int32_t type, const engine::EventParams& param) override;
};
