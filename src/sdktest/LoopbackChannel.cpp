/*
 * Puts the loopback in place of the channel SDK on a desktop, once per world. The flag sits in the
 * world's statics rather than in the component, so a second component in a later scene sees it.
 */
#include "sdktest/LoopbackChannel.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/scene/Reflection.h"
#include "platform/services/Device.h"
#include "platform/services/NativeHost.h"
#include "sdk/ChannelLoopback.h"
#include "sdk/OrbiSDKInterface.h"
#include "sdk/SDKInterfaceAndroid.h"

GOBBLE_REGISTER(LoopbackChannel) {}

void LoopbackChannel::Awake() {
    engine::World& w = world();
    if (engine::Device::Of(w).platform() != engine::DevicePlatform::Desktop) return;
    bool& installed = w.Statics<Shared>().installed;
    // Both scenes carry one; the first installs it for the rest of the run.
    if (installed) return;
    installed = true;
    // The loopback host is in place before the interface that will talk through the bridge is
    // built.
    engine::NativeBridge::Of(w).SetHost(MakeChannelLoopback());
    OrbiSDKInterface::Replace(w, std::make_unique<SDKInterfaceAndroid>(w));
    engine::Log::Info("SDK test: the channel SDK is played by the desktop loopback");
}
