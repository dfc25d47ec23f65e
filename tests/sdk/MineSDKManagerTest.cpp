// The advert facade: one object for the whole run, and the haptic pulse's log line.
#include "sdk/MineSDKManager.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace {

TEST(MineSDKManagerTest, InstanceIsOneObjectForTheRun) {
    MineSDKManager& a = MineSDKManager::Instance();
    EXPECT_EQ(&a, &MineSDKManager::Instance());
    EXPECT_EQ(MineSDKManager::instance.get(), &a);
}

TEST(MineSDKManagerTest, AHapticPulseLogsItsPatternName) {
    engine::CaptureLogSink log;
    MineSDKManager::Instance().ClearRequests();
    MineSDKManager::Instance().Shock(HapticTypes::Success);
    MineSDKManager::Instance().Shock(HapticTypes::HeavyImpact);
    EXPECT_EQ(log.Texts(engine::LogLevel::Info),
              (std::vector<std::string>{"震动Success", "震动HeavyImpact"}));
    const auto& r = MineSDKManager::Instance().requests();
    EXPECT_EQ(std::vector<std::string>(r.begin(), r.end()),
              (std::vector<std::string>{"Shock(Success)", "Shock(HeavyImpact)"}));
}

TEST(MineSDKManagerTest, TheRequestHistoryKeepsTheLatest) {
    MineSDKManager& ads = MineSDKManager::Instance();
    ads.ClearRequests();
    for (size_t i = 0; i < MineSDKManager::kRequestHistory + 5; ++i) ads.ShowInters();
    ads.ShowBanner("0");
    EXPECT_EQ(ads.requests().size(), MineSDKManager::kRequestHistory);
    EXPECT_EQ(ads.requests().back(), "ShowBanner(0)");
    ads.ClearRequests();
}

}  // namespace
