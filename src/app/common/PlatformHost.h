// The native side a program's world starts with. A phone build's entry sets it when the library is
// loaded (the Java VM is there then); every world MakeWorld makes afterwards runs as on that phone, over
// that host. Without one the world keeps the build's own platform and the bridge's null host.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "platform/services/NativeHost.h"

namespace app {

struct PlatformHost {
    engine::DevicePlatform platform = engine::DevicePlatform::Android;
    std::function<std::unique_ptr<engine::NativeHost>()> make;
};

// Called by the entry of a phone build, once, before any world is made.
void SetPlatformHost(PlatformHost host);
// Gives a new world the platform and a host of its own; nothing when no entry set one.
void InstallPlatformHost(engine::World& world);

}  // namespace app
