// The SDK facade, the placeholder advert display, the advert facade's rewarded videos and haptics, the
// placement table's cursors, and the start-up login reactions.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/common/AppOptions.h"
#include "economy/ShowTipsText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Device.h"
#include "platform/services/EventBus.h"
#include "platform/services/RecordingNativeHost.h"
#include "platform/ui/Text.h"
#include "sdk/ADManager.h"
#include "sdk/ChannelWire.h"
#include "sdk/ClientEventType.h"
#include "sdk/FirstIn.h"
#include "sdk/MineSDKManager.h"
#include "sdk/OrbiSDKCallback.h"
#include "sdk/OrbiSDKInterface.h"
#include "sdk/SDKManager.h"
#include "sdk/VessaRemoteData.h"

using engine::LogLevel;
using Request = engine::RecordingNativeHost::Request;

namespace {

// First field of the expected requests below. It is taken from the wire constants, so the
// expectations follow the method name if that changes.
const std::string kMethod(channelwire::kRequestMethod);

// An Android device with a recording native side.
class AndroidSdkTest : public ::testing::Test, public engine::ClientEventListener {
protected:
    // The platform is set before anything asks for the SDK objects, so they find an Android device
    // from their first use. The fixture also registers itself as a ReturnGame listener, which adds
    // one to that event's listener count in each test built on it.
    AndroidSdkTest() {
        engine::Device::Of(world).SetPlatform(engine::DevicePlatform::Android);
        host = &engine::NativeBridge::Of(world).SetHost(std::make_unique<engine::RecordingNativeHost>());
        engine::EventBus::Of(world).Register(ClientEventType::ReturnGame, *this);
    }
    // Only the type is kept, so tests compare the sequence of events and ignore their parameters.
    void OnClientEventHandler(int32_t type, const engine::EventParams&) override { events.push_back(type); }
    SDKManager& sdk() { return SDKManager::Instance(world); }
    MineSDKManager& ads() { return MineSDKManager::Instance(world); }
    // Plays one report from the native side. Asking for the manager first makes sure the
    // "TovReceive" object exists, since making the manager also makes the receiver. The frame at
    // the end lets the message be handled before the caller checks anything.
    void Deliver(int32_t type, const std::string& msg) {
        SDKManager::Instance(world);
        host->Send("TovReceive", "recieveMessageFromAndroid", channelwire::ResultMessage(type, msg));
        world.Frame();
    }

    // Declared before the world, so it is built first and destroyed last. Lines logged while the
    // world is being made or torn down still find the sink in place.
    engine::CaptureLogSink log;
    engine::World world;
    // Not owned: the native bridge took the unique_ptr, so this pointer must not be deleted or
    // used once the world is gone.
    engine::RecordingNativeHost* host = nullptr;
    std::vector<int32_t> events;
};

TEST_F(AndroidSdkTest, InstanceIsOnePersistentObjectWithTheReceiver) {
    SDKManager& s = sdk();
    EXPECT_EQ(&s, &sdk());
    EXPECT_EQ(s.gameObject().name, "SDKManager");
    EXPECT_NE(world.Find("TovReceive"), nullptr);
    EXPECT_TRUE(s.uid.empty());
    world.Frame();
    // Two listeners: the fixture registered in its constructor, and one that came with the SDK
    // objects. The count is taken after a frame, so start-up code has had its chance to register.
    EXPECT_EQ(engine::EventBus::Of(world).ListenerCount(ClientEventType::ReturnGame), 2u);
}

// The same three calls run twice. With no flag set they leave no request and no event; with the
// flags up they go out in call order, giving code 3 for the interstitial, 19 for the big native
// advert and 5 for the rewarded video.
TEST_F(AndroidSdkTest, AdvertsAreRequestedOnlyWhenTheirFlagIsUp) {
    sdk().ShowInters();
    sdk().ShowBigNative();
    sdk().ShowReward();
    EXPECT_TRUE(host->requests().empty());
    EXPECT_TRUE(events.empty());

    host->SetBool("getIntersFlag", true);
    host->SetBool("getBigNativeFlag", true);
    host->SetBool("getVideoFlag", true);
    sdk().ShowInters();
    sdk().ShowBigNative();
    sdk().ShowReward();
    EXPECT_EQ(host->requests(),
              (std::vector<Request>{{kMethod, 3, ""}, {kMethod, 19, ""}, {kMethod, 5, ""}}));
    // Three requests went out but a single ReturnGame event was raised, so the two counts must not
    // be taken as equal.
    EXPECT_EQ(events, (std::vector<int32_t>{int32_t(ClientEventType::ReturnGame)}));
}

// Both conditions have to hold. A raised flag without a network sends nothing, and neither does a
// good network with the flag down; either kind of network is enough when the flag is up.
TEST_F(AndroidSdkTest, TheHiddenVideoNeedsANetworkAndItsFlag) {
    struct Case {
        engine::NetworkReachability net;
        bool flag;
        bool sent;
    };
    using N = engine::NetworkReachability;
    for (Case c : {Case{N::NotReachable, true, false}, Case{N::ViaCarrierDataNetwork, true, true},
                   Case{N::ViaLocalAreaNetwork, true, true}, Case{N::ViaLocalAreaNetwork, false, false}}) {
        // The host keeps its recorded requests across cases, so they are emptied here to make the
        // size checked below belong to this case alone.
        host->Clear();
        engine::Device::Of(world).SetInternetReachability(c.net);
        host->SetBool("getHiddenVideoFlag", c.flag);
        // A sink of its own per case shows that the log line is written once per call, also when
        // no request is sent.
        engine::CaptureLogSink caseLog;
        ads().ShowHiddenVideo();
        EXPECT_EQ(host->requests().size(), c.sent ? 1u : 0u);
        EXPECT_EQ(caseLog.Texts(LogLevel::Info), (std::vector<std::string>{"特殊激励视频播放"}));
    }
}

// An empty word and a missing argument both go out as "default", while "x" passes through
// unchanged. Of the two Login calls only the first becomes request 1; once the receiver's IsLogin
// is set, the second just logs that the player is already logged in.
TEST_F(AndroidSdkTest, BlockedWordsDefaultAndLoginOnlyWhenLoggedOut) {
    sdk().getBlockedWords("");
    sdk().getBlockedWords();
    sdk().getBlockedWords("x");
    sdk().Login();
    OrbiSDKCallback::InitCallback(world).IsLogin = true;
    sdk().Login();
    EXPECT_EQ(host->requests(),
              (std::vector<Request>{
                  {kMethod, 30, "default"}, {kMethod, 30, "default"}, {kMethod, 30, "x"}, {kMethod, 1, ""}}));
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"玩家已经登录"}));
}

TEST(SDKManagerKeysTest, BackAndHomeRequestExitOnAndroidOnly) {
    for (auto platform : {engine::DevicePlatform::Android, engine::DevicePlatform::Desktop}) {
        engine::World world;
        engine::Device::Of(world).SetPlatform(platform);
        auto& host = engine::NativeBridge::Of(world).SetHost(std::make_unique<engine::RecordingNativeHost>());
        engine::CaptureLogSink log;
        SDKManager::Instance(world);
        // The manager gets one frame to start before the keys are pushed, so the presses fall on
        // an object that is already running.
        world.Frame();
        engine::Input::Of(world).PushKeyDown(engine::KeyCode::Escape);
        engine::Input::Of(world).PushKeyDown(engine::KeyCode::Home);
        world.Frame();
        // The keys are never released, and this second frame must add nothing: one press gives one
        // request of code 8, not one per frame while the key is held.
        world.Frame();
        if (platform == engine::DevicePlatform::Android) {
            EXPECT_EQ(host.requests(), (std::vector<Request>{{kMethod, 8, ""}, {kMethod, 8, ""}}));
        } else {
            EXPECT_TRUE(host.requests().empty());
            EXPECT_TRUE(log.Texts(LogLevel::Info).empty());
        }
    }
}

TEST(ADManagerTest, ThePlaceholdersFollowTheDesktopAdverts) {
    engine::World world;
    engine::Device::Of(world).SetPlatform(engine::DevicePlatform::Desktop);
    ADManager* ad = world.CreateObject("AD").AddComponent<ADManager>();
    engine::GameObject* panels[4];
    const char* names[4] = {"banner", "inter", "video", "bigNative"};
    for (int i = 0; i < 4; ++i) {
        panels[i] = &world.CreateObject(names[i]);
        panels[i]->SetActive(false);
    }
    ad->banner = engine::Ref(panels[0]);
    ad->inter = engine::Ref(panels[1]);
    ad->video = engine::Ref(panels[2]);
    ad->bigNative = engine::Ref(panels[3]);
    // The panels are linked before this first frame, and the adverts are asked for after it, when
    // the placeholder display has started and can hear them.
    world.Frame();

    MineSDKManager& ads = MineSDKManager::Instance(world);
    ads.ShowBanner("0");
    EXPECT_TRUE(panels[0]->activeSelf());
    SDKManager::Instance(world).HidenBanner();
    EXPECT_FALSE(panels[0]->activeSelf());
    ads.ShowInters();
    // The repeated request must leave the card open, which shows that a request opens the card and
    // does not toggle it.
    ads.ShowInters();
    EXPECT_TRUE(panels[1]->activeSelf());
    ads.ShowReward([] {});
    EXPECT_TRUE(panels[2]->activeSelf());
    ads.ShowBigNative();
    EXPECT_TRUE(panels[3]->activeSelf());
    // Hiding the banner never closes the others.
    SDKManager::Instance(world).HidenBanner();
    EXPECT_TRUE(panels[1]->activeSelf() && panels[2]->activeSelf() && panels[3]->activeSelf());

    world.Destroy(&ad->gameObject());
    // The destroyed display has a frame to go away before the count. Zero listeners means it took
    // its registration with it, so a later banner event cannot reach a dead object.
    world.Frame();
    EXPECT_EQ(engine::EventBus::Of(world).ListenerCount(ClientEventType::ShowBanner), 0u);
}

// The desktop programs' interstitial and native cards leave by themselves two real seconds after their
// last request, also while the game is paused; the video waits for the player. A world the programs did
// not make (a test's) keeps every card until its close control.
TEST(ADManagerTest, TheDesktopProgramsCardsCloseByThemselvesAfterTwoSeconds) {
    // The process id in the name keeps test processes that run at the same time from sharing a
    // save directory.
    const auto save = std::filesystem::path(::testing::TempDir()) / ("gobble-cards-" + std::to_string(getpid()));
    struct Case {
        const char* what;
        bool programs;
    };
    for (Case c : {Case{"desktop program", true}, Case{"bare world", false}}) {
        SCOPED_TRACE(c.what);
        app::AppOptions options;
        options.dataDir = save.string();
        std::unique_ptr<engine::World> made =
            c.programs ? app::MakeWorld(options) : std::make_unique<engine::World>();
        engine::World& world = *made;
        engine::Device::Of(world).SetPlatform(engine::DevicePlatform::Desktop);
        ADManager* ad = world.CreateObject("AD").AddComponent<ADManager>();
        engine::GameObject& inter = world.CreateObject("inter");
        engine::GameObject& native = world.CreateObject("bigNative");
        engine::GameObject& video = world.CreateObject("video");
        for (engine::GameObject* o : {&inter, &native, &video}) o->SetActive(false);
        ad->inter = engine::Ref(&inter);
        ad->bigNative = engine::Ref(&native);
        ad->video = engine::Ref(&video);
        world.Frame();

        MineSDKManager& ads = MineSDKManager::Instance(world);
        // With a time scale of 0 scaled time stands still, so a card that still closes must be
        // counting real time.
        world.time().timeScale = 0;
        ads.ShowInters();
        world.RunFrames(60);
        ads.ShowInters();  // a second request keeps the card two seconds from now
        ads.ShowBigNative();
        ads.ShowReward([] {});
        // Sixty frames make a second. The first request would end at frame 120, but the second one
        // at frame 60 moves the end to 180. After these 115 frames the count is 175 and both cards
        // still show; ten more bring it to 185, past the end. The native card was first asked for
        // at frame 60, so it shares that end.
        world.RunFrames(115);
        EXPECT_TRUE(inter.activeSelf());
        EXPECT_TRUE(native.activeSelf());
        world.RunFrames(10);
        EXPECT_EQ(inter.activeSelf(), !c.programs);
        EXPECT_EQ(native.activeSelf(), !c.programs);
        EXPECT_TRUE(video.activeSelf());
        // The close control still works while a card shows.
        ads.ShowInters();
        ad->CloseInter();
        EXPECT_FALSE(inter.activeSelf());
    }
    // Runs after the loop, when both worlds have been destroyed, so no live world still uses the
    // directory.
    std::filesystem::remove_all(save);
}

TEST(ADManagerTest, TheVideoPlaceholderAnswersWatchOrSkipThroughTheReceiver) {
    engine::World world;
    engine::Device::Of(world).SetPlatform(engine::DevicePlatform::Desktop);
    ADManager* ad = world.CreateObject("AD").AddComponent<ADManager>();
    engine::GameObject& video = world.CreateObject("video");
    video.SetActive(false);
    ad->video = engine::Ref(&video);
    world.Frame();

    int rewards = 0;
    MineSDKManager::Instance(world).ShowReward([&] { ++rewards; });
    ASSERT_TRUE(video.activeSelf());
    ad->SkipVideo();
    EXPECT_FALSE(video.activeSelf());
    // Without this frame the zero below would prove little, because a reward arrives a frame late.
    // A skipped video has had the same time to pay as a watched one.
    world.Frame();
    EXPECT_EQ(rewards, 0);

    MineSDKManager::Instance(world).ShowReward([&] { ++rewards; });
    ad->WatchVideo();
    // Watching does not call the action directly. The answer travels through the receiver and is
    // handled in the next frame, so the count is still 0 here and 1 after the frame.
    EXPECT_EQ(rewards, 0);
    world.Frame();
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(video.activeSelf());
}

// Rewarded videos through the whole Android path.
class RewardTest : public AndroidSdkTest {
protected:
    // The base constructor has already made the world and its Android host. The component, its
    // panel and its label sit on three separate objects, so the panel can be hidden while the
    // component goes on running its timer.
    RewardTest() {
        tips = world.CreateObject("Tips").AddComponent<ShowTipsText>();
        tips->TipsText = engine::Ref(&world.CreateObject("Panel"));
        tips->text = engine::Ref(world.CreateObject("Label").AddComponent<engine::Text>());
    }
    ShowTipsText* tips = nullptr;
};

// The first request passes and its action is stored. The second finds the flag down, shows the tip
// and must leave the stored action alone, so the later "1" raises first to 1 and second stays 0.
// The host has seen one request, not two.
TEST_F(RewardTest, NoVideoShowsTheTipAndKeepsTheEarlierAction) {
    host->SetBool("getVideoFlag", true);
    int first = 0, second = 0;
    ads().ShowReward([&] { ++first; });
    host->SetBool("getVideoFlag", false);
    ads().ShowReward([&] { ++second; });
    EXPECT_EQ(tips->text->text, "暂无广告");
    EXPECT_TRUE(tips->TipsText->activeSelf());
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"暂无广告提示"}));
    Deliver(FromAndroid::onResult, "1");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(host->requests(), (std::vector<Request>{{kMethod, 5, ""}}));
    // The tip goes after its 2 s.
    world.RunFrames(200);
    EXPECT_FALSE(tips->TipsText->activeSelf());
}

TEST_F(RewardTest, WithoutTheLabelOnlyTheLogLineRemains) {
    // After the next frame the tips pointer refers to a destroyed component, so nothing later in
    // this test may use it. The request must cope with the missing label and still write its log
    // line.
    world.Destroy(&tips->gameObject());
    world.Frame();
    ads().ShowReward([] {});
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"暂无广告提示"}));
}

// There is one slot for the action: the second request overwrites the first, and running the
// action does not empty the slot. Two reports of "1" therefore run it twice. "0" and "11" run
// nothing, because the whole payload has to equal "1", not just its beginning.
TEST_F(RewardTest, OnlyTheLatestActionRunsOnEachOne) {
    host->SetBool("getVideoFlag", true);
    int first = 0, second = 0;
    ads().ShowReward([&] { ++first; });
    ads().ShowReward([&] { ++second; });
    Deliver(FromAndroid::onResult, "1");
    Deliver(FromAndroid::onResult, "1");
    Deliver(FromAndroid::onResult, "0");
    Deliver(FromAndroid::onResult, "11");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(RewardTest, AReportAfterTheTargetIsGoneIsDroppedWithAnError) {
    host->SetBool("getVideoFlag", true);
    engine::GameObject& target = world.CreateObject("Chest");
    int runs = 0;
    // This overload ties the action to an object. While the chest exists a report runs the action;
    // afterwards the report is refused, so code captured for that object is not run against a dead
    // one.
    ads().ShowReward(target, [&] { ++runs; });
    Deliver(FromAndroid::onResult, "1");
    world.Destroy(&target);
    world.Frame();
    Deliver(FromAndroid::onResult, "1");
    EXPECT_EQ(runs, 1);
    // Exactly one error in the whole test: the delivery made while the chest was alive logged
    // none.
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{MineSDKManager::kRewardTargetGone}));
}

// The pattern is logged on every request and played only while both vibration settings say on.
TEST_F(AndroidSdkTest, ShockPlaysThePatternOnlyWhileVibrationIsOn) {
    struct Case {
        int vibrator, vib;
        int played;
    };
    // In both settings a stored 0 means on and 1 means off, so 0 and 0 is the case that plays.
    // Either setting at 1 silences the pattern on its own.
    for (Case c : {Case{0, 0, 1}, Case{1, 0, 0}, Case{0, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.vibrator) + " " + std::to_string(c.vib));
        log.Clear();
        world.prefs().SetInt("Vibrator", c.vibrator);
        world.prefs().SetInt("Vib", c.vib);
        // The device's counter runs on through the cases, so the check uses the difference from
        // this starting value.
        const int before = engine::Device::Of(world).hapticCount();
        ads().Shock(HapticTypes::HeavyImpact);
        EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"震动HeavyImpact"}));
        EXPECT_EQ(engine::Device::Of(world).hapticCount() - before, c.played);
        if (c.played) {
            EXPECT_EQ(engine::Device::Of(world).hapticHistory().back(), "HeavyImpact");
        }
        // A pattern goes through the haptics and not through the plain vibration call, whose count
        // has to stay at zero in all three cases.
        EXPECT_EQ(engine::Device::Of(world).vibrationCount(), 0);
    }
}

// The setter looks at the value already held, not at the one passed in. If the held value has
// reached the period, the cursor becomes 1; otherwise the new value is stored as it is. Here 5 is
// stored, and it is already past the period, so 9 turns into 1; that 1 has reached the period too,
// so 2 also turns into 1.
TEST(VessaRemoteDataTest, ACursorRestartsAtOneOnceItReachesItsPeriod) {
    engine::World world;
    VessaRemoteData& d = VessaRemoteData::Of(world);
    EXPECT_EQ(d.l_adsWinCounter(), 0);
    std::vector<int32_t> seen;
    for (int32_t v : {5, 9, 2}) {
        d.l_adsWinCounter(v);
        seen.push_back(d.l_adsWinCounter());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{5, 1, 1}));

    // With a period of 3 the values 1, 2 and 3 are stored. The next call finds 3 held and restarts
    // at 1 in place of 4. The last call finds 1 held, so 7 is stored although it is larger than
    // the period.
    d.StoreToMainMenuCounter = 3;
    seen.clear();
    for (int32_t v : {1, 2, 3, 4, 7}) {
        d.l_StoreToMainMenu(v);
        seen.push_back(d.l_StoreToMainMenu());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 1, 7}));
    EXPECT_EQ(VessaRemoteData::Full_Ads, "All_ADS");
    EXPECT_TRUE(d.isFullAdsEnabled);
}

// The start-up reactions on an Android device.
class FirstInTest : public AndroidSdkTest {
protected:
    FirstInTest() { first = world.CreateObject("Start").AddComponent<FirstIn>(); }
    // InitCallback also serves as the accessor: later calls give back the same receiver, so the
    // flag read here is the one the reports change.
    bool IsLogin() { return OrbiSDKCallback::InitCallback(world).IsLogin; }
    FirstIn* first = nullptr;
};

// Report 2 raises the login flag, or leaves it up if it was up already. Reports 9 and 10 take it
// down. A failed login, report 3, does not log out a player who was logged in, and the two
// initialisation reports leave the flag as it was.
TEST_F(FirstInTest, EachReportWritesItsLinesAndKeepsTheLoginFlag) {
    struct Case {
        int32_t code;
        bool loginBefore;
        bool loginAfter;
        std::vector<std::string> info;
        std::vector<std::string> errors;
    };
    const std::string loginLine =
        "Vessa LoginSuccess=================================KVTSDK===============================调用成功";
    const std::vector<Case> cases = {
        {0,
         false,
         false,
         {"Vessa InitSDKSuccessful ================================= KVTSDK =============================== "
          "调用成功",
          "初始化成功，登录游戏", "SDK Initialization succeeded. Login to the game"},
         {}},
        {1,
         false,
         false,
         {"Vessa InitSDKFail ================================= KVTSDK =============================== "
          "调用失败"},
         {"SDK初始化失败！", "SDK initialization failed!"}},
        {2,
         false,
         true,
         {loginLine, "登录成功,进入游戏...", "Login successful, enter the game...", "uid为u1"},
         {}},
        {2,
         true,
         true,
         {loginLine, "登录成功,进入游戏...", "Login successful, enter the game...", "uid为u1"},
         {}},
        {3,
         true,
         true,
         {"Vessa LoginFail====================================KVTSDK===============================调用失败"},
         {"登录失败！", "Login failed!"}},
        {9, true, false, {}, {"登出账号成功！", "Account logout succeeded"}},
        {10, true, false, {}, {"切换账号成功！", "Account switching succeeded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        OrbiSDKCallback::InitCallback(world).IsLogin = c.loginBefore;
        engine::CaptureLogSink caseLog;
        // The same text "u1" goes with each code, yet it appears in the expected lines of report 2
        // alone, as the uid.
        Deliver(c.code, "u1");
        EXPECT_EQ(IsLogin(), c.loginAfter);
        EXPECT_EQ(caseLog.Texts(LogLevel::Info), c.info);
        EXPECT_EQ(caseLog.Texts(LogLevel::Error), c.errors);
    }
}

// Both components set their reactions on the same receiver. The later one replaces the earlier, so
// a failed login still writes its two error lines once and not twice.
TEST_F(FirstInTest, ASecondFirstInReassignsWithoutDoubling) {
    world.CreateObject("Start2").AddComponent<FirstIn>();
    engine::CaptureLogSink caseLog;
    Deliver(FromAndroid::LoginFail, "");
    EXPECT_EQ(caseLog.Texts(LogLevel::Error), (std::vector<std::string>{"登录失败！", "Login failed!"}));
}

// The sequence waits before it looks: nothing has been sent after 10 frames, and one login request
// is there after 50. When the player is already logged in it sends nothing and still runs to its
// end, so no sequence is left running.
TEST_F(FirstInTest, WaitLoginAsksForALoginOnlyWhenLoggedOut) {
    first->StartSequence(first->WaitLogin());
    world.RunFrames(10);
    EXPECT_TRUE(host->requests().empty());
    world.RunFrames(40);
    EXPECT_EQ(host->requests(), (std::vector<Request>{{kMethod, 1, ""}}));

    host->Clear();
    OrbiSDKCallback::InitCallback(world).IsLogin = true;
    first->StartSequence(first->WaitLogin());
    world.RunFrames(60);
    EXPECT_TRUE(host->requests().empty());
    EXPECT_EQ(first->runningSequences(), 0);
}

TEST_F(FirstInTest, ShowADRequestsTheBannerAndAnInterstitialOnlyWhenLoggedIn) {
    // Raised from the start, so that the interstitial's own gate is open and the silence of the
    // first half can come only from the missing login.
    host->SetBool("getIntersFlag", true);
    first->StartSequence(first->ShowAD());
    world.RunFrames(30);
    EXPECT_TRUE(host->requests().empty());

    OrbiSDKCallback::InitCallback(world).IsLogin = true;
    first->StartSequence(first->ShowAD());
    // The requests are not immediate either: none after 5 frames, both after 30, with the banner
    // (code 4, argument "0") ahead of the interstitial.
    world.RunFrames(5);
    EXPECT_TRUE(host->requests().empty());
    world.RunFrames(25);
    EXPECT_EQ(host->requests(), (std::vector<Request>{{kMethod, 4, "0"}, {kMethod, 3, ""}}));
}

}  // namespace
