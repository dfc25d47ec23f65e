/*
 * Connects the iOS native side to the same result handlers that Android uses. Requests go from
 * SDKInterfaceIOS to the IOSSDKManager entry points, and results come back by name to
 * IosVessaCallBack. It hands login, logout and video results to OrbiSDKCallback's On... methods
 * directly, so Dowork's watcher is not told of them. The login mark is kept in the preferences
 * under kLogoKey and the uid in SDKManager.
 */
#include "sdk/SDKInterfaceIOS.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "platform/services/NativeHost.h"
#include "sdk/OrbiSDKCallback.h"
#include "sdk/SDKManager.h"

GOBBLE_REGISTER(IOSSDKManager) {
    GOBBLE_OP(TovSDKInit);
    GOBBLE_OP(TovSDKLogin);
    GOBBLE_OP(TovSDKLogOut);
    GOBBLE_OP(TovSDKSwitchAccount);
    GOBBLE_OP(TovSdkLogout);
    GOBBLE_OP(TovSdkShowBanner);
    GOBBLE_OP(TovSdkHiddenBanner);
    GOBBLE_OP(TovSdkShowInters);
    GOBBLE_OP(TovSdkShowVideo);
}

GOBBLE_REGISTER(IosVessaCallBack) {
    // The iOS native side calls these five by name, on whichever object carries the component.
    for (const char* op : {"LogoInCallBack", "LogoOutCallBack", "ShowVideoCallBack", "getVideoflag", "GetUID"})
        engine::AllowNativeReceiver("IosVessaCallBack", op);
    GOBBLE_OP(LogoInCallBack);
    GOBBLE_OP(LogoOutCallBack);
    GOBBLE_OP(ShowVideoCallBack);
    GOBBLE_OP(getVideoflag);
    GOBBLE_OP(GetUID);
}

namespace {
// The saved login mark of the iOS channel account.
constexpr std::string_view kLogoKey = "Logo";
}  // namespace

// Reuses the manager while the stored reference is live; otherwise it creates a new object without
// first searching for one by name.
IOSSDKManager& IOSSDKManager::Instance(engine::World& world) {
    Shared& shared = world.Statics<Shared>();
    if (IOSSDKManager* live = shared._instance.get()) return *live;
    engine::GameObject& object = world.CreateObject("IOSSDKManager");
    IOSSDKManager* manager = object.AddComponent<IOSSDKManager>();
    world.DontDestroyOnLoad(object);
    shared._instance = engine::Ref(manager);
    return *manager;
}

// Keeps the object carrying this component across scene loads, so later results still find it.
void IosVessaCallBack::Awake() {
    world().DontDestroyOnLoad(gameObject());
}

void IosVessaCallBack::LogoInCallBack(std::string msg) {
    if (msg == "200") {
        engine::Log::Info("回调登录成功");
        // The mark is written and saved before the login handler runs, so the handler already
        // finds 100 there. The uid is not part of this message; it arrives separately through
        // GetUID.
        world().prefs().SetInt(kLogoKey, 100);
        world().prefs().Save();
        OrbiSDKCallback::InitCallback(world()).OnLoginSuccess();
        return;
    }
    OrbiSDKCallback::InitCallback(world()).OnLoginFail();
    engine::Log::Info("回调登录失败");
}

void IosVessaCallBack::LogoOutCallBack(std::string) {
    // As with login, the mark is saved first, so the logout handler reads 0. The message text is
    // not looked at.
    world().prefs().SetInt(kLogoKey, 0);
    world().prefs().Save();
    engine::Log::Info("回调登出");
    OrbiSDKCallback::InitCallback(world()).OnLoginOut();
}

void IosVessaCallBack::ShowVideoCallBack(std::string) {
    // The text is ignored and "1" is passed, the code on which MineSDKManager's reward handlers
    // run their action.
    OrbiSDKCallback::InitCallback(world()).OnRewardVideo("1");
    engine::Log::Info("播放激励视频回调");
}

// Reports "0" whatever the text says; the reward handlers set by MineSDKManager grant nothing for
// it.
void IosVessaCallBack::getVideoflag(std::string) {
    OrbiSDKCallback::InitCallback(world()).OnRewardVideo("0");
    engine::Log::Info("播放激励视频失败回调");
}

void IosVessaCallBack::GetUID(std::string msg) {
    SDKManager::Instance(world()).uid = msg;
    engine::Log::Info("uid为" + msg);
}

void SDKInterfaceIOS::ShowBanner(std::string) {
    IOSSDKManager::Instance(world_).TovSdkShowBanner();
}
void SDKInterfaceIOS::HideBanner() {
    IOSSDKManager::Instance(world_).TovSdkHiddenBanner();
}
void SDKInterfaceIOS::ShowInters() {
    IOSSDKManager::Instance(world_).TovSdkShowInters();
}

// Returns without a result: the outcome comes later through ShowVideoCallBack or getVideoflag.
void SDKInterfaceIOS::ShowReward() {
    IOSSDKManager::Instance(world_).TovSdkShowVideo();
    engine::Log::Info("IOS激励视频调用");
}
