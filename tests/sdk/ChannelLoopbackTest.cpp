// The channel SDK as the desktop plays it: ready flags, answers through the receiver, the archive kept in
// memory, and the whole rewarded-video path of the Android implementation without a phone.
#include "sdk/ChannelLoopback.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "sdk/ChannelMessage.h"
#include "sdk/ChannelWire.h"
#include "sdk/MineSDKManager.h"
#include "sdk/OrbiSDKCallback.h"
#include "sdk/OrbiSDKInterface.h"
#include "sdk/SDKManager.h"

namespace {

// Exercises the SDK with an in-process host answering in place of a phone. The fixture sets the
// platform to Android, installs the host, creates SDKManager and then hooks the OrbiSDKInterface
// callbacks, which append to one list, so a test can compare both the content and the order of the
// answers. Queries return at once, while a rewarded video is answered only when world.Frame()
// runs. The wire test at the end needs no world and checks the message encoding alone.
class ChannelLoopbackTest : public ::testing::Test {
protected:
    ChannelLoopbackTest() {
        engine::Device::Of(world).SetPlatform(engine::DevicePlatform::Android);
        host = &engine::NativeBridge::Of(world).SetHost(MakeChannelLoopback("player-1"));
        SDKManager::Instance(world);
        OrbiSDKInterface& sdk = OrbiSDKInterface::Instance(world);
        sdk.OnLoginSuccess = [this] { calls.push_back("login"); };
        sdk.OnGameArchiveResult = [this](std::string m) { calls.push_back("archive " + m); };
        sdk.OnLoginOut = [this] { calls.push_back("logout"); };
    }
    engine::World world;
    engine::LoopbackNativeHost* host = nullptr;
    std::vector<std::string> calls;
};

TEST_F(ChannelLoopbackTest, EveryFlagIsUpAndTheChannelIsZero) {
    OrbiSDKInterface& sdk = OrbiSDKInterface::Instance(world);
    EXPECT_TRUE(sdk.getIntersFlag() && sdk.getVideoFlag() && sdk.getBigNativeFlag() &&
                sdk.getHiddenVideoFlag() && sdk.isSupportExit());
    EXPECT_EQ(sdk.requestChannelValue(), 0);
}

TEST_F(ChannelLoopbackTest, ARewardedVideoIsWatchedToTheEnd) {
    int rewards = 0;
    MineSDKManager::Instance(world).ShowReward([&] { ++rewards; });
    EXPECT_EQ(rewards, 0);
    world.Frame();
    EXPECT_EQ(rewards, 1);
}

// Each of the four archive calls is answered once: storing reports "abc", reading repeats it,
// clearing reports an empty text and reading again gives the empty text. One frame is enough for
// all six answers, and they keep the order of the requests.
TEST_F(ChannelLoopbackTest, LoginArchiveAndLogoutAnswerThroughTheReceiver) {
    SDKManager& sdk = SDKManager::Instance(world);
    sdk.Login();
    sdk.setGameArchive("1", "abc");
    sdk.getGameArchive("1");
    sdk.ClearGameArchive("1");
    sdk.getGameArchive("1");
    sdk.Logout();
    world.Frame();
    EXPECT_EQ(sdk.uid, "player-1");
    EXPECT_TRUE(OrbiSDKCallback::InitCallback(world).IsLogin);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "login", R"(archive {"gameArchive":"abc"})", R"(archive {"gameArchive":"abc"})",
                         R"(archive {"gameArchive":""})", R"(archive {"gameArchive":""})", "logout"}));
}

// The pairs cover quotes inside nested JSON, non-ASCII text, a negative type and an empty message.
TEST(ChannelWireTest, AResultMessageReadsBackAsItWasWritten) {
    for (auto [type, msg] : std::vector<std::pair<int32_t, std::string>>{
             {7, "1"}, {12, R"({"gameArchive":"a\"b"})"}, {2, "用户"}, {-5, ""}}) {
        ChannelMessageResult r = ParseChannelMessage(channelwire::ResultMessage(type, msg));
        ASSERT_TRUE(r.message) << r.error;
        EXPECT_EQ(r.message->type, type);
        EXPECT_EQ(r.message->msg, msg);
    }
}

}  // namespace
