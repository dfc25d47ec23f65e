// The channel SDK bridge: the Android wire of every request and query, native failures, the receiver's
// strict reading of result messages and the handler each code runs, the iOS results and the desktop
// implementation's log lines and placeholder events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Device.h"
#include "platform/services/EventBus.h"
#include "platform/services/RecordingNativeHost.h"
#include "sdk/ChannelMessage.h"
#include "sdk/ChannelWire.h"
#include "sdk/ClientEventType.h"
#include "sdk/OrbiSDKCallback.h"
#include "sdk/OrbiSDKInterface.h"
#include "sdk/SDKInterfaceAndroid.h"
#include "sdk/SDKInterfaceIOS.h"
#include "sdk/SDKManager.h"

using engine::LogLevel;
using Request = engine::RecordingNativeHost::Request;

namespace {

// Records which handler ran with what.
struct HandlerLog {
    // Each entry holds the handler's name and its argument text, appended in the order the
    // handlers run, so one vector comparison checks order, count and arguments together.
    std::vector<std::string> calls;
    // The lambdas capture this log by pointer, so it must be alive whenever the SDK may run a
    // handler. Binding again assigns over every earlier handler. The table-driven tests rely on
    // that: each case binds a fresh log before it delivers its message.
    void Bind(OrbiSDKInterface& sdk) {
        sdk.OnInitSDKSuccessful = [this] { calls.push_back("InitSDKSuccessful"); };
        sdk.OnInitSDKFail = [this] { calls.push_back("InitSDKFail"); };
        sdk.OnLoginSuccess = [this] { calls.push_back("LoginSuccess"); };
        sdk.OnLoginFail = [this] { calls.push_back("LoginFail"); };
        sdk.OnLoginOut = [this] { calls.push_back("LoginOut"); };
        sdk.OnSwitchAccount = [this] { calls.push_back("SwitchAccount"); };
        sdk.OnRewardVideo = [this](std::string c) { calls.push_back("RewardVideo(" + c + ")"); };
        sdk.OnResourceResult = [this](std::string m) { calls.push_back("ResourceResult(" + m + ")"); };
        sdk.OnGameArchiveResult = [this](std::string m) { calls.push_back("GameArchiveResult(" + m + ")"); };
        // The flags are written out as words, so a message text of "True_True_x" is compared as
        // "BlockedWords(true,true)" and not as the text that came in.
        sdk.OnBlockedWordsResult = [this](bool a, bool b) {
            calls.push_back(std::string("BlockedWords(") + (a ? "true" : "false") + "," +
                            (b ? "true" : "false") + ")");
        };
    }
};

// Fixture with an Android world whose native side is a recording host. Tests read back what the
// bridge sent, and preset the answers or failures it gets.
class AndroidBridgeTest : public ::testing::Test {
protected:
    // Platform and host are both in place before any test calls sdk(), because the first Instance
    // call for a world picks the implementation by platform and connects to the host at once.
    AndroidBridgeTest() {
        engine::Device::Of(world).SetPlatform(engine::DevicePlatform::Android);
        host = &engine::NativeBridge::Of(world).SetHost(std::make_unique<engine::RecordingNativeHost>());
    }
    OrbiSDKInterface& sdk() { return OrbiSDKInterface::Instance(world); }
    // The first call makes the receiver object in the world. A test that sends a message by object
    // name has to call this first, or there is nothing to address.
    OrbiSDKCallback& receiver() { return OrbiSDKCallback::InitCallback(world); }
    std::vector<Request> Sent() const { return host->requests(); }

    // Declared before the world, so it is constructed first and destroyed last, and lines logged
    // while the world is being built or torn down still have a sink.
    engine::CaptureLogSink log;
    engine::World world;
    // Not owned: the world's native bridge holds the host through the unique_ptr passed to
    // SetHost, so this pointer is good only while that host stays installed.
    engine::RecordingNativeHost* host = nullptr;
};

TEST_F(AndroidBridgeTest, InstanceFollowsThePlatform) {
    EXPECT_NE(dynamic_cast<SDKInterfaceAndroid*>(&sdk()), nullptr);
    EXPECT_EQ(&sdk(), &OrbiSDKInterface::Instance(world));

    // Each world gets its own interface, so three platforms can be compared in one process. The
    // platform is set before the first Instance call because the choice is made there.
    engine::World ios, desktop;
    engine::Device::Of(ios).SetPlatform(engine::DevicePlatform::IOS);
    engine::Device::Of(desktop).SetPlatform(engine::DevicePlatform::Desktop);
    EXPECT_NE(dynamic_cast<SDKInterfaceIOS*>(&OrbiSDKInterface::Instance(ios)), nullptr);
    OrbiSDKInterface& def = OrbiSDKInterface::Instance(desktop);
    // With no native host to ask, the desktop implementation answers true to all five flags by
    // itself. They share one expectation, so a failure here does not say which flag was false.
    EXPECT_TRUE(def.getIntersFlag() && def.getVideoFlag() && def.getBigNativeFlag() &&
                def.getHiddenVideoFlag() && def.isSupportExit());
    EXPECT_EQ(def.requestChannelValue(), 0);
}

// The expected rows are matched by position: the nth call below must give the nth row. A new
// request needs its call and its row added at the same place in both lists.
TEST_F(AndroidBridgeTest, EveryRequestCallsTheHostActivityWithItsCodeAndText) {
    OrbiSDKInterface& s = sdk();
    s.Login();
    s.Logout();
    s.SwitchAccount();
    s.ShowSplash();
    s.ShowBanner("0");
    s.HideBanner();
    s.ShowInters();
    s.ShowReward();
    s.showBigNative();
    s.checkBigNative();
    s.hideBigNative();
    s.ShowHiddenVideo();
    s.Exit();
    s.Openforum();
    s.OpenMoreGame();
    s.queryGameData("http://u");
    s.UmCustomEvent("Start");
    // Shares code 20 with the one-argument event; only the text differs. Key and value are joined
    // by a space, giving "Coin 100".
    s.UmCustomEvents("Coin", "100");
    s.UmRegisterEvent("Reg");
    // Slot and content travel as one text joined by an underscore, so "1" and "abc" arrive as
    // "1_abc".
    s.setGameArchive("1", "abc");
    s.getGameArchive("1");
    s.ClearGameArchive("1");
    s.getBlockedWords("bad");
    // All requests go through one method of the host activity, and the number in each row is what
    // tells them apart. Requests without an argument still send an empty text.
    const std::string m(channelwire::kRequestMethod);
    EXPECT_EQ(Sent(), (std::vector<Request>{
                          {m, 1, ""},       {m, 23, ""},         {m, 22, ""},    {m, 11, ""},
                          {m, 4, "0"},      {m, 14, ""},         {m, 3, ""},     {m, 5, ""},
                          {m, 19, ""},      {m, 17, ""},         {m, 16, ""},    {m, 32, ""},
                          {m, 8, ""},       {m, 13, ""},         {m, 18, ""},    {m, 12, "http://u"},
                          {m, 20, "Start"}, {m, 20, "Coin 100"}, {m, 24, "Reg"}, {m, 25, "1_abc"},
                          {m, 26, "1"},     {m, 31, "1"},        {m, 30, "bad"}}));
    // Requests do not ask for availability first: ShowReward, for example, sends its code without
    // a getVideoFlag query.
    EXPECT_TRUE(host->queries().empty());
}

TEST_F(AndroidBridgeTest, TheSixQueriesAskTheHostActivityByName) {
    // Only two of the five flags are set to true. A query that asked under the wrong name would
    // then show up as a wrong answer as well as in the list of names.
    host->SetBool("getIntersFlag", true);
    host->SetBool("getHiddenVideoFlag", true);
    host->SetInt("requestChannelValue", 42);
    EXPECT_TRUE(sdk().getIntersFlag());
    EXPECT_FALSE(sdk().getVideoFlag());
    EXPECT_FALSE(sdk().getBigNativeFlag());
    EXPECT_TRUE(sdk().getHiddenVideoFlag());
    EXPECT_FALSE(sdk().isSupportExit());
    EXPECT_EQ(sdk().requestChannelValue(), 42);
    // The list is exact, so each call must ask the host once, in call order, with no extra query
    // made while the interface was created.
    EXPECT_EQ(host->queries(),
              (std::vector<std::string>{"getIntersFlag", "getVideoFlag", "getBigNativeFlag",
                                        "getHiddenVideoFlag", "isSupportExit", "requestChannelValue"}));
}

TEST_F(AndroidBridgeTest, ANativeExceptionIsAnErrorLineAndReadsFalseOrZero) {
    // Both answers are preset to something other than false and zero, so the default values read
    // below can only come from the failure and not from an answer that was never set.
    host->SetBool("getVideoFlag", true);
    host->SetInt("requestChannelValue", 9);
    host->FailWith("getVideoFlag", "java.lang.IllegalStateException: not ready");
    host->FailWith("requestChannelValue", "java.lang.NoSuchMethodError");
    // This is the method that carries requests. ShowReward returns nothing, so the error line is
    // the only trace of its failure.
    host->FailWith("ReciveMessageFromVessa", "java.lang.NullPointerException");
    EXPECT_FALSE(sdk().getVideoFlag());
    EXPECT_EQ(sdk().requestChannelValue(), 0);
    sdk().ShowReward();
    // The line is the bare exception text with no prefix, one per failed call in call order. The
    // exact list also shows that the failures did not stop the later calls.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"java.lang.IllegalStateException: not ready",
                                        "java.lang.NoSuchMethodError", "java.lang.NullPointerException"}));
}

TEST_F(AndroidBridgeTest, WithoutTheHostActivityNothingIsSentAndEveryQueryReadsFalseOrZero) {
    engine::World world2;
    engine::Device::Of(world2).SetPlatform(engine::DevicePlatform::Android);
    auto& h = engine::NativeBridge::Of(world2).SetHost(std::make_unique<engine::RecordingNativeHost>());
    // Must come before Instance: the interface connects when it is made, and the error is expected
    // straight after that call, before any request is sent.
    h.SetConnectError("no current activity");
    // A true answer is ready on the host, so reading false below shows that the host was not
    // consulted.
    h.SetBool("getVideoFlag", true);
    OrbiSDKInterface& s = OrbiSDKInterface::Instance(world2);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"SDKInterfaceAndroid: no host activity: no current activity"}));
    s.ShowReward();
    EXPECT_FALSE(s.getVideoFlag());
    EXPECT_TRUE(h.requests().empty());
    EXPECT_TRUE(h.queries().empty());
}

// Each code's handler and the receiver's own log line.
TEST_F(AndroidBridgeTest, EachCodeRunsItsHandlerAfterItsLogLine) {
    // An empty calls list means that no handler may run, and an empty info list means that the
    // receiver may log nothing at info level for that code.
    struct Case {
        const char* message;
        std::vector<std::string> calls;
        std::vector<std::string> info;
    };
    // Code 2 has a test of its own because it also stores a uid. Code 7 runs the reward handler
    // for "0" as well as "1", so the handler has to tell them apart. Code 8 hands on its nested
    // JSON as plain unescaped text. Code 13 splits at underscores, ignores letter case and drops a
    // third part, so "True_True_x" gives true and true. The last five rows are well-formed
    // messages whose codes have no handler.
    const std::vector<Case> cases = {
        {R"({"type":0,"msg":""})",
         {"InitSDKSuccessful"},
         {"Vessa InitSDKSuccessful ================================= KVTSDK =============================== "
          "调用成功"}},
        {R"({"type":1,"msg":""})",
         {"InitSDKFail"},
         {"Vessa InitSDKFail ================================= KVTSDK =============================== "
          "调用失败"}},
        {R"({"type":3,"msg":""})",
         {"LoginFail"},
         {"Vessa "
          "LoginFail====================================KVTSDK===============================调用失败"}},
        {R"({"type":7,"msg":"1"})", {"RewardVideo(1)"}, {}},
        {R"({"type":"7","msg":"1"})", {"RewardVideo(1)"}, {}},
        {R"({"type":7,"msg":"0"})", {"RewardVideo(0)"}, {}},
        {R"({"type":8,"msg":"{\"a\":1}"})", {"ResourceResult({\"a\":1})"}, {}},
        {R"({"type":9,"msg":""})", {"LoginOut"}, {}},
        {R"({"type":10,"msg":""})", {"SwitchAccount"}, {}},
        {R"({"type":12,"msg":"save"})", {"GameArchiveResult(save)"}, {}},
        {R"({"type":13,"msg":"true_false"})", {"BlockedWords(true,false)"}, {}},
        {R"({"type":13,"msg":"True_True_x"})", {"BlockedWords(true,true)"}, {}},
        {R"({"type":13,"msg":"FALSE_tRuE"})", {"BlockedWords(false,true)"}, {}},
        {R"({"type":4,"msg":""})", {}, {}},
        {R"({"type":11,"msg":""})", {}, {}},
        {R"({"type":14,"msg":"1"})", {}, {}},
        {R"({"type":2147483647,"msg":"1"})", {}, {}},
        {R"({"type":-1,"msg":"1"})", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A sink for this case alone, so the exact comparisons below do not see lines from earlier
        // cases.
        engine::CaptureLogSink caseLog;
        HandlerLog handlers;
        handlers.Bind(sdk());
        // Called directly rather than through the host, so the handler has already run when this
        // returns and no frame is needed.
        receiver().recieveMessageFromAndroid(c.message);
        EXPECT_EQ(handlers.calls, c.calls);
        EXPECT_EQ(caseLog.Texts(LogLevel::Info), c.info);
        // Holds for the codes without a handler too: an unknown code is passed over quietly,
        // unlike a malformed message.
        EXPECT_TRUE(caseLog.Texts(LogLevel::Error).empty());
        EXPECT_FALSE(receiver().IsLogin);
    }
}

// A refused message must have no partial effect. This includes the code 13 rows, which are valid
// JSON and fail only when their text is read as two flags.
TEST_F(AndroidBridgeTest, MalformedMessagesRunNoHandlerAndLogAnError) {
    // The type must be a whole number in plain digits that fits int32: 7.0 and 1e1 are refused
    // although their values are integral, and 2147483648 and -2147483649 lie one step outside the
    // range. The msg must not be null, an object or an array. The row with a zero byte passes its
    // length, 9, explicitly; without it the string would end at that byte and the trailing text
    // would be lost. The row with 40 nested arrays is balanced JSON in an otherwise unused member,
    // and is refused all the same.
    const std::vector<std::string> bad = {
        "",
        "not json",
        "[7, \"1\"]",
        "\"7\"",
        R"({"msg":"1"})",
        R"({"type":7})",
        R"({"type":7.0,"msg":"1"})",
        R"({"type":"7.0","msg":"1"})",
        R"({"type":" 7","msg":"1"})",
        R"({"type":"","msg":"1"})",
        R"({"type":"-","msg":"1"})",
        R"({"type":1e1,"msg":"1"})",
        R"({"type":2147483648,"msg":"1"})",
        R"({"type":"-2147483649","msg":"1"})",
        R"({"type":99999999999999999999999,"msg":"1"})",
        R"({"type":true,"msg":"1"})",
        R"({"type":null,"msg":"1"})",
        R"({"type":7,"msg":null})",
        R"({"type":7,"msg":{"code":"1"}})",
        R"({"type":7,"msg":["1"]})",
        R"({"type":13,"msg":"true"})",
        R"({"type":13,"msg":"yes_no"})",
        R"({"type":13,"msg":"true_"})",
        R"({"type":13,"msg":"1_0"})",
        R"({"type":7,"msg":"1"} trailing)",
        std::string(R"({"type":7,"msg":"1"})") + std::string("\0trailing", 9),
        R"({"type":7,"msg":"1",)",
        std::string(100, '[') + std::string(100, ']'),
        R"({"type":7,"msg":"1","x":)" + std::string(40, '[') + std::string(40, ']') + "}",
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        engine::CaptureLogSink caseLog;
        HandlerLog handlers;
        handlers.Bind(sdk());
        receiver().recieveMessageFromAndroid(text);
        EXPECT_TRUE(handlers.calls.empty());
        // Exactly one line: a bad message may be neither dropped in silence nor reported twice.
        EXPECT_EQ(caseLog.Texts(LogLevel::Error).size(), 1u);
    }
}

// Exercises the parser alone, with no world or receiver, on the looser forms it does accept.
TEST(ChannelMessageTest, TextFormsOfTypeAndMsg) {
    struct Case {
        const char* text;
        int32_t type;
        const char* msg;
    };
    // A quoted type may carry a plus sign, so "+12" reads as 12, and both ends of the int32 range
    // are valid. Numbers and booleans in msg become text. Member order does not matter, and
    // unknown members such as "extra" are skipped.
    for (const Case& c :
         std::vector<Case>{{R"({"type":"+12","msg":5})", 12, "5"},
                           {R"({"type":-2147483648,"msg":true})", INT32_MIN, "true"},
                           {R"({"msg":"x","type":"2147483647","extra":[1,{}]})", INT32_MAX, "x"},
                           {R"({"type":7,"msg":"\u4e2d"})", 7, "中"},
                           // A number keeps the literal it was written with.
                           {R"({"type":8,"msg":1.50})", 8, "1.50"},
                           {R"({"type":8,"msg":-2E+3})", 8, "-2E+3"},
                           // The last of a repeated member counts.
                           {R"({"type":1,"msg":"a","type":"9"})", 9, "a"}}) {
        SCOPED_TRACE(c.text);
        ChannelMessageResult r = ParseChannelMessage(c.text);
        // An assertion rather than an expectation, because the lines below dereference the
        // message. On failure it prints the parser's error and ends the test, so later rows are
        // not tried.
        ASSERT_TRUE(r.message) << r.error;
        EXPECT_EQ(r.message->type, c.type);
        EXPECT_EQ(r.message->msg, c.msg);
    }
}

TEST_F(AndroidBridgeTest, ALoginStoresAndLogsTheUidAndSetsIsLoginOnlyWithAHandler) {
    // No handler is bound yet. The uid is stored and both lines are logged, yet the login flag
    // stays down.
    receiver().recieveMessageFromAndroid(R"({"type":"2","msg":"u123"})");
    EXPECT_EQ(SDKManager::Instance(world).uid, "u123");
    EXPECT_FALSE(receiver().IsLogin);
    EXPECT_EQ(
        log.Texts(LogLevel::Info),
        (std::vector<std::string>{
            "Vessa "
            "LoginSuccess=================================KVTSDK===============================调用成功",
            "uid为u123"}));

    int runs = 0;
    // With a handler bound, the next login must run it once and then raise the flag. Reading the
    // flag inside the handler pins that order, so a login handler cannot rely on IsLogin being
    // set.
    sdk().OnLoginSuccess = [&] {
        ++runs;
        // The flag is raised after the handler has run.
        EXPECT_FALSE(receiver().IsLogin);
    };
    receiver().recieveMessageFromAndroid(R"({"type":2,"msg":"u456"})");
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(receiver().IsLogin);
    EXPECT_EQ(SDKManager::Instance(world).uid, "u456");
}

TEST_F(AndroidBridgeTest, TheNativeSideReachesTheReceiverThroughTheBridgeOnTheNextFrame) {
    HandlerLog handlers;
    handlers.Bind(sdk());
    // Called only for its side effect: the receiver object has to exist before the host sends to
    // it by name.
    receiver();
    host->Send("TovReceive", "recieveMessageFromAndroid", channelwire::ResultMessage(7, "1"));
    // Send only queues the message. Handlers run inside the world's next frame, not within the
    // native side's call.
    EXPECT_TRUE(handlers.calls.empty());
    world.Frame();
    EXPECT_EQ(handlers.calls, (std::vector<std::string>{"RewardVideo(1)"}));
}

TEST_F(AndroidBridgeTest, TheReceiverIsMadeOnceOnTovReceive) {
    OrbiSDKCallback& r = receiver();
    EXPECT_EQ(&r, &receiver());
    // The object's name is part of the contract with the native side, which addresses its messages
    // to "TovReceive". Renaming it would cut off every result.
    EXPECT_EQ(r.gameObject().name, "TovReceive");
    EXPECT_EQ(world.Find("TovReceive"), &r.gameObject());
}

// An object already present under that name is reused and given the component. Creating a second
// one would leave two objects answering to the name the native side sends to.
TEST(OrbiSDKCallbackTest, AnAuthoredTovReceiveWithoutTheComponentGetsOne) {
    engine::World world;
    engine::GameObject& authored = world.CreateObject("TovReceive");
    OrbiSDKCallback& r = OrbiSDKCallback::InitCallback(world);
    EXPECT_EQ(&r.gameObject(), &authored);
    EXPECT_EQ(authored.GetComponent<OrbiSDKCallback>(), &r);
    EXPECT_FALSE(r.IsLogin);
}

// Fixture for the iOS side. Results arrive through methods of a separate callback component, yet
// they run the same handlers, bound on the interface, as the Android codes do.
class IOSBridgeTest : public ::testing::Test {
protected:
    IOSBridgeTest() {
        engine::Device::Of(world).SetPlatform(engine::DevicePlatform::IOS);
        callback = world.CreateObject("IosVessa").AddComponent<IosVessaCallBack>();
        handlers.Bind(OrbiSDKInterface::Instance(world));
    }
    engine::CaptureLogSink log;
    engine::World world;
    IosVessaCallBack* callback = nullptr;
    HandlerLog handlers;
};

// Only "200" is a login; any other answer is a failure that leaves the saved mark alone.
TEST(IOSLoginTest, OnlyTwoHundredIsALogin) {
    struct Case {
        const char* answer;
        int32_t logo;
        const char* handler;
        bool isLogin;
        const char* line;
    };
    // The comparison is exact: "200 " with a trailing space counts as a failure, as does an empty
    // answer. A success stores 100 under "Logo".
    for (const Case& c : std::vector<Case>{{"200", 100, "LoginSuccess", true, "回调登录成功"},
                                           {"201", 7, "LoginFail", false, "回调登录失败"},
                                           {"", 7, "LoginFail", false, "回调登录失败"},
                                           {"200 ", 7, "LoginFail", false, "回调登录失败"}}) {
        SCOPED_TRACE(std::string("'") + c.answer + "'");
        engine::CaptureLogSink log;
        // A new world for each row, so the login flag and the saved mark left by the "200" row
        // cannot leak into the failures after it.
        engine::World world;
        engine::Device::Of(world).SetPlatform(engine::DevicePlatform::IOS);
        HandlerLog handlers;
        handlers.Bind(OrbiSDKInterface::Instance(world));
        // Starts at 7, which is neither the 100 stored by a login nor the 0 stored by a logout, so
        // an unwanted write of either would be seen.
        world.prefs().SetInt("Logo", 7);
        world.CreateObject("IosVessa").AddComponent<IosVessaCallBack>()->LogoInCallBack(c.answer);
        EXPECT_EQ(world.prefs().GetInt("Logo"), c.logo);
        EXPECT_EQ(handlers.calls, (std::vector<std::string>{c.handler}));
        EXPECT_EQ(OrbiSDKCallback::InitCallback(world).IsLogin, c.isLogin);
        EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{c.line}));
    }
}

TEST_F(IOSBridgeTest, LogoutVideoResultsAndUid) {
    // Begins as logged in, so the 0 read below must have been written by the logout callback.
    world.prefs().SetInt("Logo", 100);
    // The outcome depends on which method is called, not on its text. ShowVideoCallBack reports
    // "1" to the reward handler, while getVideoflag, despite its name, is the failure callback and
    // reports "0".
    callback->LogoOutCallBack("whatever");
    callback->ShowVideoCallBack("");
    callback->getVideoflag("");
    callback->GetUID("ios-9");
    EXPECT_EQ(world.prefs().GetInt("Logo"), 0);
    EXPECT_EQ(handlers.calls, (std::vector<std::string>{"LoginOut", "RewardVideo(1)", "RewardVideo(0)"}));
    EXPECT_EQ(SDKManager::Instance(world).uid, "ios-9");
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"回调登出", "播放激励视频回调",
                                                                   "播放激励视频失败回调", "uid为ios-9"}));
}

TEST_F(IOSBridgeTest, TheIOSInterfaceAnswersLocallyAndLogsTheRewardedVideo) {
    OrbiSDKInterface& s = OrbiSDKInterface::Instance(world);
    EXPECT_TRUE(s.getIntersFlag() && s.getVideoFlag() && s.getHiddenVideoFlag() && s.isSupportExit());
    // The one flag that iOS answers with false; the desktop implementation answers true to it.
    EXPECT_FALSE(s.getBigNativeFlag());
    EXPECT_EQ(s.requestChannelValue(), 0);
    // Logs nothing on iOS: the exact list at the end holds only the rewarded video's line.
    s.ShowBanner("0");
    s.ShowReward();
    // Looked up by name before Instance is called, so the object must already have been made by
    // the calls above and not by the check itself.
    EXPECT_NE(world.Find("IOSSDKManager"), nullptr);
    EXPECT_EQ(&IOSSDKManager::Instance(world).gameObject(), world.Find("IOSSDKManager"));
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"IOS激励视频调用"}));
}

// The fixture is itself the event listener, so events raised by the desktop implementation land in
// its own list in the order they arrive.
class DesktopBridgeTest : public ::testing::Test, public engine::ClientEventListener {
protected:
    DesktopBridgeTest() {
        engine::Device::Of(world).SetPlatform(engine::DevicePlatform::Desktop);
        // Only types 0 to 5 are registered. An event with any other number would go unnoticed by
        // these tests.
        for (int32_t t = 0; t <= 5; ++t) engine::EventBus::Of(world).Register(t, *this);
    }
    void OnClientEventHandler(int32_t type, const engine::EventParams& param) override {
        events.push_back(type);
        // The desktop events are bare signals with no parameters, so a listener cannot expect
        // details of the advert from them.
        EXPECT_TRUE(param.empty());
    }
    engine::CaptureLogSink log;
    engine::World world;
    std::vector<int32_t> events;
};

TEST_F(DesktopBridgeTest, EveryRequestLogsItsLineAndTheAdvertsRaiseTheirEvents) {
    OrbiSDKInterface& s = OrbiSDKInterface::Instance(world);
    HandlerLog handlers;
    handlers.Bind(s);
    s.Login();
    // Login raises the flag directly here and Logout lowers it, without running LoginSuccess or
    // LoginOut. On Android the flag needs a bound handler and a result message.
    EXPECT_TRUE(OrbiSDKCallback::InitCallback(world).IsLogin);
    s.Logout();
    EXPECT_FALSE(OrbiSDKCallback::InitCallback(world).IsLogin);
    s.SwitchAccount();
    s.ShowSplash();
    s.ShowBanner("0");
    s.HideBanner();
    s.ShowInters();
    s.ShowReward();
    s.showBigNative();
    s.checkBigNative();
    s.hideBigNative();
    s.Exit();
    s.Openforum();
    s.OpenMoreGame();
    s.queryGameData("q");
    s.UmCustomEvent("e");
    s.UmCustomEvents("k", "v");
    s.UmRegisterEvent("r");
    s.setGameArchive("1", "a");
    s.getGameArchive("1");
    s.ClearGameArchive("1");
    s.getBlockedWords("w");
    // This query logs a line as well, so its place in the sequence matters: it comes just before
    // the line of ShowHiddenVideo.
    EXPECT_EQ(s.requestChannelValue(), 0);
    s.ShowHiddenVideo();
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"登录/Login",
                                        "登出/Logout",
                                        "切换账号/SwitchAccount",
                                        "显示闪屏/ShowSplash",
                                        "显示横幅/ShowBanner:0",
                                        "关闭横幅/HideBanner",
                                        "播放插屏广告/Play InterstitialAd  ads",
                                        "播放激励视频广告/Play RewardVideo ads",
                                        "播放大图广告/showBigNative",
                                        "点击大图广告/checkBigNative",
                                        "关闭大图广告/hideBigNative",
                                        "退出/Exit",
                                        "打开论坛/Openforum",
                                        "打开更多游戏/OpenMoreGame",
                                        "查询游戏数据/queryGameData：q",
                                        "打点调用/UmCustomEvent",
                                        "多参数自定义打点/UmCustomEvents",
                                        "注册打点/RegisterEven",
                                        "游戏存档/Game save",
                                        "游戏读档/Game loading",
                                        "清理存档/Clear Game Archive",
                                        "敏感词检测/get Blocked Words",
                                        "渠道号/request Channel Value",
                                        "播放特殊激励视频广告/Play RewardVideo ads"}));
    using E = ClientEventType;
    // Five of the calls raise an event. ShowReward raises ShowVideo, but ShowHiddenVideo, called
    // last, adds nothing after ShowBigNative, and neither closing nor clicking the big native
    // advert appears in the list.
    EXPECT_EQ(events,
              (std::vector<int32_t>{int32_t(E::ShowBanner), int32_t(E::HideBanner), int32_t(E::ShowInter),
                                    int32_t(E::ShowVideo), int32_t(E::ShowBigNative)}));
    // No result ever comes back without a native side.
    world.RunFrames(3);
    // Checked after three more frames, so a result that was queued and delivered late would be
    // caught too.
    EXPECT_TRUE(handlers.calls.empty());
}

}  // namespace
