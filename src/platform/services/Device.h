// The device the game runs on: which platform it is, whether the internet is reachable, the vibration
// motor and named haptic patterns, and the request to quit. Tests set the platform and reachability and
// read back what the motor was asked to do.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/World.h"

namespace engine {

enum class DevicePlatform { Desktop, Android, IOS };
enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

const char* DevicePlatformName(DevicePlatform p);

// What really shakes the phone; the platform layer installs one. Without one the requests are only counted.
class DeviceOutput {
public:
    virtual ~DeviceOutput() = default;
    virtual void Vibrate() {}
    virtual void PlayHaptic(std::string_view /*pattern*/) {}
};

class Device : public WorldService<Device> {
public:
    explicit Device(World&);

    // The platform this build runs on (from the compiler's target), settable for tests and tools.
    DevicePlatform platform() const { return platform_; }
    void SetPlatform(DevicePlatform p) { platform_ = p; }
    bool isAndroid() const { return platform_ == DevicePlatform::Android; }
    bool isIOS() const { return platform_ == DevicePlatform::IOS; }

    NetworkReachability internetReachability() const { return reachability_; }
    void SetInternetReachability(NetworkReachability r) { reachability_ = r; }
    // Reachable through a local network or through carrier data.
    bool internetReachable() const { return reachability_ != NetworkReachability::NotReachable; }

    // Asks the application to end; the app's main loop reads it after the frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // One short buzz of the motor.
    void Vibrate();
    int vibrationCount() const { return vibrations_; }
    // A named haptic pattern ("Success", "HeavyImpact"); no fallback to a plain vibration.
    void PlayHaptic(std::string_view pattern);
    int hapticCount() const { return haptics_; }
    // The most recent patterns, oldest first (the last kHapticHistory of them).
    static constexpr size_t kHapticHistory = 256;
    const std::deque<std::string>& hapticHistory() const { return hapticHistory_; }

    void SetOutput(std::unique_ptr<DeviceOutput> output) { output_ = std::move(output); }

private:
    DevicePlatform platform_;
    NetworkReachability reachability_ = NetworkReachability::ViaLocalAreaNetwork;
    bool quitRequested_ = false;
    int vibrations_ = 0;
    int haptics_ = 0;
    std::deque<std::string> hapticHistory_;
    std::unique_ptr<DeviceOutput> output_;
};

}  // namespace engine
