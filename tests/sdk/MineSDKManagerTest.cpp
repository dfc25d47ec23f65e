// The advert facade: one object for the whole run, and the haptic pulse's log line.
#include "sdk/MineSDKManager.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace {

TEST(MineSDKManagerTest, InstanceIsOneObjectForTheRun) {
    engine::World world, other;
    MineSDKManager& a = MineSDKManager::Instance(world);
    EXPECT_EQ(&a, &MineSDKManager::Instance(world));
    // Each world has its own: two games in one process never share their advert history.
    EXPECT_NE(&a, &MineSDKManager::Instance(other));
}

TEST(MineSDKManagerTest, AHapticPulseLogsItsPatternName) {
    engine::CaptureLogSink log;
    engine::World world;
    MineSDKManager::Instance(world).Shock(HapticTypes::Success);
    MineSDKManager::Instance(world).Shock(HapticTypes::HeavyImpact);
    EXPECT_EQ(log.Texts(engine::LogLevel::Info),
              (std::vector<std::string>{"震动Success", "震动HeavyImpact"}));
    const auto& r = MineSDKManager::Instance(world).requests();
    EXPECT_EQ(std::vector<std::string>(r.begin(), r.end()),
              (std::vector<std::string>{"Shock(Success)", "Shock(HeavyImpact)"}));
}

TEST(MineSDKManagerTest, TheRequestHistoryKeepsTheLatest) {
    engine::World world;
    MineSDKManager& ads = MineSDKManager::Instance(world);
    for (size_t i = 0; i < MineSDKManager::kRequestHistory + 5; ++i) ads.ShowInters();
    ads.ShowBanner("0");
    EXPECT_EQ(ads.requests().size(), MineSDKManager::kRequestHistory);
    EXPECT_EQ(ads.requests().back(), "ShowBanner(0)");
}

}  // namespace
