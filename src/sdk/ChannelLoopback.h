// The channel SDK played on a desktop over the engine's loopback host: it answers the Android wire's
// requests the way the phone's channel SDK does, through the game's real receiver.
#pragma once

#include <memory>
#include <string>

#include "platform/services/LoopbackNativeHost.h"

// Every advert is ready and every rewarded video is watched to the end, login succeeds as `uid`, logout
// and account switch are confirmed, the cloud archive keeps what was stored in memory, the game-data
// address is a local one, no word is blocked, the channel number is 0.
std::unique_ptr<engine::LoopbackNativeHost> MakeChannelLoopback(std::string uid = "desktop-player");
