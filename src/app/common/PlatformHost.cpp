/*
 * Keeps one host setting for the whole process and applies it to each world passed in.
 */
#include "app/common/PlatformHost.h"

namespace app {

namespace {
// Built on first use, so callers during static initialisation find it ready.
PlatformHost& Installed() {
    static PlatformHost host;
    return host;
}
}  // namespace

void SetPlatformHost(PlatformHost host) {
    Installed() = std::move(host);
}

void InstallPlatformHost(engine::World& world) {
    const PlatformHost& host = Installed();
    if (!host.make) return;
    engine::Device::Of(world).SetPlatform(host.platform);
    engine::NativeBridge::Of(world).SetHost(host.make());
}

}  // namespace app
