/*
 * Keeps one SDK implementation per world in the world's statics, so requests and the handler
 * fields assigned to it meet on the same object until Replace swaps it.
 */
#include "sdk/OrbiSDKInterface.h"

#include "platform/services/Device.h"
#include "sdk/SDKInterfaceAndroid.h"
#include "sdk/SDKInterfaceDefault.h"
#include "sdk/SDKInterfaceIOS.h"

namespace {
struct Shared {
    std::unique_ptr<OrbiSDKInterface> _instance;
};
}  // namespace

OrbiSDKInterface& OrbiSDKInterface::Instance(engine::World& world) {
    Shared& shared = world.Statics<Shared>();
    if (!shared._instance) {
        switch (engine::Device::Of(world).platform()) {
            case engine::DevicePlatform::Android:
                shared._instance = std::make_unique<SDKInterfaceAndroid>(world);
                break;
            case engine::DevicePlatform::IOS:
                shared._instance = std::make_unique<SDKInterfaceIOS>(world);
                break;
            case engine::DevicePlatform::Desktop:
                shared._instance = std::make_unique<SDKInterfaceDefault>(world);
                break;
        }
    }
    return *shared._instance;
}

// Destroys the implementation in use along with the handlers assigned to it, so earlier references
// from Instance dangle and handlers must be assigned again. The impl must not be null, because it
// is dereferenced on return.
OrbiSDKInterface& OrbiSDKInterface::Replace(engine::World& world, std::unique_ptr<OrbiSDKInterface> impl) {
    Shared& shared = world.Statics<Shared>();
    shared._instance = std::move(impl);
    return *shared._instance;
}
