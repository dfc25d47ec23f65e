// Device services: the platform and reachability that tests set, the quit request, and the vibration and
// haptic requests the game makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/services/Device.h"

using namespace engine;

namespace {

// Checks the device settings and requests that belong to a world: what a test sets is read back,
// and vibrations and haptics are both counted by the Device and passed on to its output. MotorSpy
// is that output; it writes each call into a list the test owns, so the order of calls can be read
// afterwards.
class MotorSpy : public DeviceOutput {
public:
    explicit MotorSpy(std::vector<std::string>& log) : log_(log) {}
    void Vibrate() override { log_.push_back("buzz"); }
    void PlayHaptic(std::string_view pattern) override { log_.push_back("haptic " + std::string(pattern)); }

private:
    // A reference to the test's list, so the calls stay readable after the spy has been handed to
    // the device.
    std::vector<std::string>& log_;
};

TEST(DeviceTest, PlatformComesFromTheBuildAndCanBeSetForATest) {
    World world;
    Device& device = Device::Of(world);
    EXPECT_EQ(device.platform(), DevicePlatform::Desktop);
    EXPECT_FALSE(device.isAndroid());
    device.SetPlatform(DevicePlatform::Android);
    EXPECT_TRUE(device.isAndroid());
    // Asking again for the same world gives the same Device, which is why a platform set once
    // stays set.
    EXPECT_EQ(&Device::Of(world), &device);
}

TEST(DeviceTest, EitherNetworkCountsAsReachable) {
    World world;
    Device& device = Device::Of(world);
    const std::pair<NetworkReachability, bool> cases[] = {
        {NetworkReachability::NotReachable, false},
        {NetworkReachability::ViaCarrierDataNetwork, true},
        {NetworkReachability::ViaLocalAreaNetwork, true},
    };
    for (auto [reachability, reachable] : cases) {
        device.SetInternetReachability(reachability);
        EXPECT_EQ(device.internetReachable(), reachable) << static_cast<int>(reachability);
    }
}

TEST(DeviceTest, VibrationsAndPatternsAreCountedAndReachTheMotor) {
    World world;
    Device& device = Device::Of(world);
    std::vector<std::string> motor;
    // The device takes over the spy, so the test keeps only the list.
    device.SetOutput(std::make_unique<MotorSpy>(motor));

    device.PlayHaptic("Success");
    device.Vibrate();
    device.PlayHaptic("HeavyImpact");

    EXPECT_EQ(device.vibrationCount(), 1);
    EXPECT_EQ(device.hapticCount(), 2);
    EXPECT_EQ(std::vector<std::string>(device.hapticHistory().begin(), device.hapticHistory().end()),
              (std::vector<std::string>{"Success", "HeavyImpact"}));
    // Both kinds of call land in one list, which shows their order; the device's own history holds
    // the haptics only.
    EXPECT_EQ(motor, (std::vector<std::string>{"haptic Success", "buzz", "haptic HeavyImpact"}));
}

TEST(DeviceTest, HapticHistoryKeepsTheNewestWhileCountingAll) {
    World world;
    Device& device = Device::Of(world);
    // Plays ten patterns more than the history holds. "0" to "9" drop out, so the oldest one left
    // is "10", while the count still includes them all.
    for (size_t i = 0; i < Device::kHapticHistory + 10; ++i) device.PlayHaptic(std::to_string(i));
    EXPECT_EQ(device.hapticCount(), static_cast<int>(Device::kHapticHistory + 10));
    EXPECT_EQ(device.hapticHistory().size(), Device::kHapticHistory);
    EXPECT_EQ(device.hapticHistory().front(), "10");
}

TEST(DeviceTest, QuitIsARequestTheAppReads) {
    World world;
    Device& device = Device::Of(world);
    EXPECT_FALSE(device.quitRequested());
    device.Quit();
    // A whole frame runs after the request, which shows that the world goes on and doesn't clear
    // the flag.
    world.Frame();
    EXPECT_TRUE(device.quitRequested());
}

}  // namespace
