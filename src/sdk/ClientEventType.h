// The events the SDK layer and the placeholder advert display exchange on the client-event bus.
#pragma once

#include <cstdint>

enum class ClientEventType : int32_t {
    ReturnGame = 0,
    ShowBanner = 1,
    HideBanner = 2,
    ShowInter = 3,
    ShowVideo = 4,
    ShowBigNative = 5
};
