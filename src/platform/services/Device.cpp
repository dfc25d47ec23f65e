/*
 * Picks the platform at compile time, and records every vibration or haptic request before passing
 * it to the output, if one is installed.
 */
#include "platform/services/Device.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {

namespace {
constexpr DevicePlatform BuildPlatform() {
#if defined(__ANDROID__)
    return DevicePlatform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return DevicePlatform::IOS;
#else
    return DevicePlatform::Desktop;
#endif
}
}  // namespace

const char* DevicePlatformName(DevicePlatform p) {
    switch (p) {
        case DevicePlatform::Desktop:
            return "Desktop";
        case DevicePlatform::Android:
            return "Android";
        case DevicePlatform::IOS:
            return "iOS";
    }
    return "?";
}

Device::Device(World&) : platform_(BuildPlatform()) {}

void Device::Vibrate() {
    ++vibrations_;
    if (output_) output_->Vibrate();
}

void Device::PlayHaptic(std::string_view pattern) {
    ++haptics_;
    hapticHistory_.emplace_back(pattern);
    // Each call adds one pattern, so dropping one is enough: after 300 calls hapticCount() is 300
    // while the history holds the last 256.
    if (hapticHistory_.size() > kHapticHistory) hapticHistory_.pop_front();
    if (output_) output_->PlayHaptic(pattern);
}

}  // namespace engine
