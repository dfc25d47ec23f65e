/*
 * Drives the SDK from scene-bound operations and logs what comes back. Start fills the interface's
 * handler slots, and the operations then only send requests or change scene, so results reach the
 * log through those handlers.
 */
#include "sdktest/MainPanel.h"

#include "platform/core/Log.h"
#include "platform/scene/Reflection.h"
#include "sdk/OrbiSDKInterface.h"
#include "sdk/SDKManager.h"
#include "sdktest/SdkTestButtons.h"

GOBBLE_REGISTER(MainPanel) {
    GOBBLE_OP(Login);
    GOBBLE_OP(GoToADPanel);
    GOBBLE_OP(Exit);
    GOBBLE_OP(ShowBanner);
    GOBBLE_OP(ShowInters);
    GOBBLE_OP(ShowRewardVideo);
    GOBBLE_OP(BackMainPanel);
}

void MainPanel::Start() {
    OrbiSDKInterface& sdk = OrbiSDKInterface::Instance(world());
    // These handlers capture nothing from the panel, so they stay valid after its scene is gone.
    sdk.OnLoginSuccess = [] { engine::Log::Info("登录成功！"); };
    sdk.OnLoginFail = [] { engine::Log::Info("登录失败！"); };
    sdk.OnInitSDKSuccessful = [] { engine::Log::Info("sdk初始化成功"); };
    sdk.OnInitSDKFail = [] { engine::Log::Info("sdk初始化失败"); };
    sdk.OnRewardVideo = sdktest::LogRewardResult;
}

void MainPanel::Login() {
    SDKManager::Instance(world()).Login();
}

void MainPanel::GoToADPanel() {
    world().LoadScene("ExampleAD");
}

void MainPanel::Exit() {
    SDKManager::Instance(world()).Exit();
}

void MainPanel::ShowBanner() {
    SDKManager::Instance(world()).ShowBanner("0");
}

void MainPanel::ShowInters() {
    SDKManager::Instance(world()).ShowInters();
    // Logged once the request call returns; it does not tell whether an advert appeared.
    engine::Log::Info("mainPanel 显示插屏");
}

void MainPanel::ShowRewardVideo() {
    // The result goes to whichever OnRewardVideo handler was assigned last, at first the one from
    // Start.
    SDKManager::Instance(world()).ShowReward();
}

void MainPanel::BackMainPanel() {
    world().LoadScene("main");
}
