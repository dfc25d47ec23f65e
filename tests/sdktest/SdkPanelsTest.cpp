// The SDK test scenes as shipped: every panel button reaches its SDK request on the wire, the login
// buttons respect the login state, the tabs show one panel, and on a desktop the loopback's answers come
// back to the panels' logging handlers.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "platform/services/RecordingNativeHost.h"
#include "platform/ui/UISystem.h"
#include "sdk/ChannelWire.h"
#include "sdk/MineSDKManager.h"
#include "sdk/OrbiSDKCallback.h"
#include "sdk/OrbiSDKInterface.h"
#include "sdktest/SdkTestButtons.h"

using engine::LogLevel;
using Request = engine::RecordingNativeHost::Request;

namespace {

// Loads the SDK test scenes and presses their buttons by path. On Android a recording host notes
// requests, each as this method name, a type and a text, and also the names of queries, so a
// button is judged by what reaches that host. On the desktop the loopback answers, and the panels'
// log lines are checked instead. Frames are run after loading a scene, switching a tab or pressing
// a desktop button, so that objects have started and answers have arrived before the next step.
const std::string kMethod(channelwire::kRequestMethod);

// The scene "ExampleAD" on a phone whose native side records what it is asked.
class ExampleAdOnAndroid : public ::testing::Test {
protected:
    ExampleAdOnAndroid() {
        engine::Device::Of(world).SetPlatform(engine::DevicePlatform::Android);
        host = &engine::NativeBridge::Of(world).SetHost(std::make_unique<engine::RecordingNativeHost>());
        // The advert buttons send a request only while their flag is up, so all three are raised
        // before the scene is used.
        for (const char* flag : {"getIntersFlag", "getVideoFlag", "getBigNativeFlag"})
            host->SetBool(flag, true);
        world.LoadScene("ExampleAD");
        world.Frame();
        world.Frame();
    }
    // Returns whether the press worked. Tests assert it, because with a mistyped path the checks
    // that expect no request would pass without testing anything.
    bool Press(const std::string& path) { return engine::UISystem::Of(world).PressButton("Canvas/" + path); }
    // A panel that does not exist counts as not shown. Only the panel's own active state is looked
    // at, not that of its parents.
    bool Shown(const std::string& panel) {
        engine::GameObject* o = world.FindByPath("Canvas/" + panel);
        return o && o->activeSelf();
    }
    // Shows a tab and lets its panel start.
    void Tab(const std::string& tab) {
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(Press(tab));
        world.Frame();
    }

    engine::World world;
    engine::RecordingNativeHost* host = nullptr;
};

TEST_F(ExampleAdOnAndroid, EveryPanelButtonReachesItsRequest) {
    struct Case {
        const char* tab;
        const char* button;
        std::optional<Request> request;  // none: a query only
        // Null in the rows that expect a request.
        const char* query;
    };
    const Case cases[] = {
        {"LoginButton", "LoginPanel/LoginButton", Request{kMethod, 1, ""}, nullptr},
        {"AdsButton", "AdsPanel/ShowBannerAD", Request{kMethod, 4, "0"}, nullptr},
        {"AdsButton", "AdsPanel/HideBannerAD", Request{kMethod, 14, ""}, nullptr},
        {"AdsButton", "AdsPanel/GetInterFlag", std::nullopt, "getIntersFlag"},
        {"AdsButton", "AdsPanel/ShowInterAD", Request{kMethod, 3, ""}, nullptr},
        {"AdsButton", "AdsPanel/GetRewardADFlag", std::nullopt, "getVideoFlag"},
        {"AdsButton", "AdsPanel/ShowRewardAD", Request{kMethod, 5, ""}, nullptr},
        {"AdsButton", "AdsPanel/GetBigNativeAD", std::nullopt, "getBigNativeFlag"},
        {"AdsButton", "AdsPanel/ShowBigNativeAD", Request{kMethod, 19, ""}, nullptr},
        {"OtherMethodsButton", "OtherMethodsPanel/getQueryGameDateURL", Request{kMethod, 12, "1.0.1"},
         nullptr},
        {"OtherMethodsButton", "OtherMethodsPanel/setGameArchive",
         Request{kMethod, 25, "1_存档的游戏数据/Game data to be archived"}, nullptr},
        {"OtherMethodsButton", "OtherMethodsPanel/getGameArchive", Request{kMethod, 26, "1"}, nullptr},
        {"OtherMethodsButton", "OtherMethodsPanel/clearGameArchive", Request{kMethod, 31, "1"}, nullptr},
        {"OtherMethodsButton", "OtherMethodsPanel/UmCustomEvent", Request{kMethod, 20, "CustomEvent"},
         nullptr},
        {"OtherMethodsButton", "OtherMethodsPanel/UmCustomEvents", Request{kMethod, 20, "Coin 100"}, nullptr},
        {"OtherMethodsButton", "OtherMethodsPanel/getBlockedWords", Request{kMethod, 30, "sb"}, nullptr},
        {"OtherMethodsButton", "OtherMethodsPanel/requestChannelValue", std::nullopt,
         channelwire::kChannelValue.data()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Tab(c.tab);
        // Cleared after the tab switch, so anything sent while the panel opened is not taken for
        // the button's doing. The flags are raised again after it for the same start in each case.
        host->Clear();
        for (const char* flag : {"getIntersFlag", "getVideoFlag", "getBigNativeFlag"})
            host->SetBool(flag, true);
        ASSERT_TRUE(Press(c.button));
        if (c.request) {
            ASSERT_FALSE(host->requests().empty());
            // Only the last request is compared, so a button may send others before it.
            EXPECT_EQ(host->requests().back(), *c.request);
        } else {
            // A query button must read its value without sending anything, so the request list
            // stays empty and the name appears among the queries.
            EXPECT_TRUE(host->requests().empty());
            EXPECT_NE(std::find(host->queries().begin(), host->queries().end(), c.query),
                      host->queries().end());
        }
    }
}

// Login sends type 1 only when logged out; logout (23) and account switching (22) send only when
// logged in. The state is written straight to the flag, so no answer from the phone is needed
// between cases.
TEST_F(ExampleAdOnAndroid, TheLoginButtonsFollowTheLoginState) {
    struct Case {
        const char* button;
        bool loggedIn;
        std::optional<int32_t> type;
    };
    for (Case c : {Case{"LoginButton", false, 1}, Case{"LoginButton", true, std::nullopt},
                   Case{"LogoutButton", true, 23}, Case{"LogoutButton", false, std::nullopt},
                   Case{"SwitchAccountButton", true, 22}, Case{"SwitchAccountButton", false, std::nullopt}}) {
        SCOPED_TRACE(testing::Message() << c.button << " " << c.loggedIn);
        OrbiSDKCallback::InitCallback(world).IsLogin = c.loggedIn;
        host->Clear();
        ASSERT_TRUE(Press(std::string("LoginPanel/") + c.button));
        if (c.type) {
            // Exactly one request, so a press cannot also trigger a second action.
            ASSERT_EQ(host->requests().size(), 1u);
            EXPECT_EQ(host->requests().front().type, *c.type);
        } else {
            EXPECT_TRUE(host->requests().empty());
        }
    }
}

TEST_F(ExampleAdOnAndroid, EachTabShowsItsOwnPanelOnly) {
    struct Case {
        const char* tab;
        const char* shown;
    };
    const char* panels[] = {"LoginPanel", "AdsPanel", "OtherMethodsPanel"};
    // LoginButton comes twice at the end: pressing the tab that is already open must keep its
    // panel shown.
    for (Case c : {Case{"AdsButton", "AdsPanel"}, Case{"OtherMethodsButton", "OtherMethodsPanel"},
                   Case{"LoginButton", "LoginPanel"}, Case{"LoginButton", "LoginPanel"}}) {
        SCOPED_TRACE(c.tab);
        Tab(c.tab);
        for (const char* p : panels) EXPECT_EQ(Shown(p), std::string(p) == c.shown) << p;
    }
}

// The panel's button and ShowReward both install the handler for rewarded videos, and the one
// installed last is in force. The reports are made by calling the handler directly, so no frame is
// needed.
TEST_F(ExampleAdOnAndroid, TheGamesOwnRewardHandlerTakesOverAgainAfterThePanels) {
    Tab("AdsButton");
    engine::CaptureLogSink log;
    ASSERT_TRUE(Press("AdsPanel/ShowRewardAD"));
    OrbiSDKInterface::Instance(world).OnRewardVideo("1");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "激励视频播放成功"));
    OrbiSDKInterface::Instance(world).OnRewardVideo("0");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "激励视频播放失败"));

    // A new sink, because the first one already holds the success line from the panel's handler.
    engine::CaptureLogSink later;
    int rewards = 0;
    MineSDKManager::Instance(world).ShowReward([&] { ++rewards; });
    OrbiSDKInterface::Instance(world).OnRewardVideo("1");
    EXPECT_FALSE(later.Contains(LogLevel::Info, "激励视频播放成功"));
}

// The raw answer is logged in two languages before it is parsed, so "not json" still gives its two
// lines, followed by one error in place of the archive data. That makes two lines for the words,
// four for the good archive and two for the bad one: eight in all.
TEST(SdkPanelLogTest, BlockedWordsAndArchiveAnswersAreLoggedAsTheyCome) {
    engine::CaptureLogSink log;
    sdktest::LogBlockedWords(true, false);
    sdktest::LogArchive(R"({"gameArchive": "abc"})");
    sdktest::LogArchive("not json");
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"查询是否成功：True      是否包括敏感词：False",
                                        "Query results：True      Include sensitive words：False",
                                        R"(游戏数据{"gameArchive": "abc"})",
                                        R"(Game data{"gameArchive": "abc"})", "存档数据abc",
                                        "archived dataabc", "游戏数据not json", "Game datanot json"}));
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

// The scene "main" on a desktop: the loopback plays the channel SDK.
TEST(SdkScenesOnDesktopTest, RequestsFromBothScenesAreAnsweredAndLogged) {
    // No platform or host is set here, so the world's defaults apply.
    engine::World world;
    engine::CaptureLogSink log;
    world.LoadScene("main");
    world.RunFrames(2);
    // Runs two frames after each press, so that the answer has come back and been logged before
    // the next check. The press is checked with EXPECT, so a missing button is reported and the
    // walk continues.
    auto press = [&](const std::string& path) {
        EXPECT_TRUE(engine::UISystem::Of(world).PressButton(path)) << path;
        world.RunFrames(2);
    };
    press("Canvas/Login");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "登录成功！"));
    EXPECT_TRUE(OrbiSDKCallback::InitCallback(world).IsLogin);
    press("Canvas/ShowRewardVideo");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "激励视频播放成功"));
    press("Canvas/ShowInters");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "mainPanel 显示插屏"));

    press("Canvas/GoToADPanel");
    // The paths from here on belong to the other scene. If it has not loaded, the test stops here.
    ASSERT_NE(world.FindByPath("Canvas/OtherMethodsPanel"), nullptr);
    press("Canvas/OtherMethodsButton");
    // Stored first, so that the read has something to return. The loopback answers both with the
    // archive, and the panel logs the data taken out of it.
    press("Canvas/OtherMethodsPanel/setGameArchive");
    press("Canvas/OtherMethodsPanel/getGameArchive");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "存档数据存档的游戏数据/Game data to be archived"));
    press("Canvas/OtherMethodsPanel/getBlockedWords");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "查询是否成功：True      是否包括敏感词：False"));
    press("Canvas/OtherMethodsPanel/getQueryGameDateURL");
    // The loopback puts the text sent by the button, 1.0.1, at the end of the address.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "url地址：http://127.0.0.1/game-data/1.0.1"));
    press("Canvas/Back");
    // In the advert scene the reward button sits under AdsPanel, so finding this path directly
    // under the canvas shows that the first scene is back.
    EXPECT_NE(world.FindByPath("Canvas/ShowRewardVideo"), nullptr);
}

}  // namespace
