/*
 * Connects the SDK's reports to log lines and the shared login flag, and offers two delayed
 * sequences that depend on that flag. Awake copies one set of handlers, kept in the world's
 * statics, into OrbiSDKInterface, and OrbiSDKCallback calls them from there when a native message
 * arrives. ShowAD and WaitLogin read IsLogin after their wait, so a report that comes in during
 * the delay still counts.
 */
#include "sdk/FirstIn.h"

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/Reflection.h"
#include "sdk/MineSDKManager.h"
#include "sdk/OrbiSDKCallback.h"
#include "sdk/OrbiSDKInterface.h"
#include "sdk/SDKManager.h"

GOBBLE_REGISTER(FirstIn) {}

namespace {

constexpr float kShowAdDelay = 0.2f;
constexpr float kLoginDelay = 0.5f;

// The six reactions, made once per run.
struct Handlers {
    std::function<void()> loginSuccess, loginFail, initSuccess, initFail, switchAccount, loginOut;
};

Handlers& RunHandlers(engine::World& world) {
    Handlers& h = world.Statics<Handlers>();
    // loginSuccess doubles as the mark that the set is filled, so it must not be left empty below.
    if (h.loginSuccess) return h;
    // The handlers outlive the FirstIn that first asked for them, so they capture the world and
    // not a component.
    engine::World* w = &world;
    h.loginSuccess = [w] {
        engine::Log::Info("登录成功,进入游戏...");
        engine::Log::Info("Login successful, enter the game...");
        OrbiSDKCallback::InitCallback(*w).IsLogin = true;
    };
    h.loginFail = [] {
        engine::Log::Error("登录失败！");
        engine::Log::Error("Login failed!");
    };
    h.initSuccess = [] {
        engine::Log::Info("初始化成功，登录游戏");
        engine::Log::Info("SDK Initialization succeeded. Login to the game");
    };
    h.initFail = [] {
        engine::Log::Error("SDK初始化失败！");
        engine::Log::Error("SDK initialization failed!");
    };
    h.switchAccount = [w] {
        engine::Log::Error("切换账号成功！");
        engine::Log::Error("Account switching succeeded");
        OrbiSDKCallback::InitCallback(*w).IsLogin = false;
    };
    h.loginOut = [w] {
        engine::Log::Error("登出账号成功！");
        engine::Log::Error("Account logout succeeded");
        OrbiSDKCallback::InitCallback(*w).IsLogin = false;
    };
    return h;
}

}  // namespace

void FirstIn::Awake() {
    Handlers& h = RunHandlers(world());
    OrbiSDKInterface& sdk = OrbiSDKInterface::Instance(world());
    // Plain assignment: a handler that other code had put in one of these fields is replaced.
    sdk.OnLoginSuccess = h.loginSuccess;
    sdk.OnLoginFail = h.loginFail;
    sdk.OnInitSDKSuccessful = h.initSuccess;
    sdk.OnInitSDKFail = h.initFail;
    sdk.OnSwitchAccount = h.switchAccount;
    sdk.OnLoginOut = h.loginOut;
}

engine::Sequence FirstIn::ShowAD() {
    co_await engine::WaitSeconds{kShowAdDelay};
    if (!OrbiSDKCallback::InitCallback(world()).IsLogin) co_return;
    MineSDKManager::Instance(world()).ShowBanner("0");
    MineSDKManager::Instance(world()).ShowInters();
}

engine::Sequence FirstIn::WaitLogin() {
    co_await engine::WaitSeconds{kLoginDelay};
    if (OrbiSDKCallback::InitCallback(world()).IsLogin) co_return;
    SDKManager::Instance(world()).Login();
    // Reached only when a login was requested; if the player is already logged in, the early
    // return leaves the object unmarked and it goes with its scene.
    world().DontDestroyOnLoad(gameObject());
}
