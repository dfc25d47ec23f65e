/*
 * Plays the SDK's part by writing log lines, and for several advert requests it first dispatches a
 * client event that carries only its type. Login and Logout change the IsLogin flag on the shared
 * callback receiver directly, without going through the interface's handlers. Code that waits for
 * a handler therefore gets no answer from this implementation.
 */
#include "sdk/SDKInterfaceDefault.h"

#include "platform/core/Log.h"
#include "platform/services/EventBus.h"
#include "sdk/ClientEventType.h"
#include "sdk/OrbiSDKCallback.h"

using engine::Log;

// Sets the flag without calling OnLoginSuccess, so a login handler does not run. InitCallback
// makes the receiver if there is none yet. Once the flag is set, SDKManager::Login returns early
// until Logout clears it.
void SDKInterfaceDefault::Login() {
    OrbiSDKCallback::InitCallback(world_).IsLogin = true;
    Log::Info("登录/Login");
}

void SDKInterfaceDefault::Logout() {
    OrbiSDKCallback::InitCallback(world_).IsLogin = false;
    Log::Info("登出/Logout");
}

// Leaves IsLogin as it was, so a logged-in player stays logged in.
void SDKInterfaceDefault::SwitchAccount() {
    Log::Info("切换账号/SwitchAccount");
}
void SDKInterfaceDefault::ShowSplash() {
    Log::Info("显示闪屏/ShowSplash");
}

// The text reaches only the log; listeners learn that a banner was requested, not what was passed.
void SDKInterfaceDefault::ShowBanner(std::string msg) {
    engine::EventBus::Of(world_).Dispatch(ClientEventType::ShowBanner);
    Log::Info("显示横幅/ShowBanner:" + msg);
}

void SDKInterfaceDefault::HideBanner() {
    engine::EventBus::Of(world_).Dispatch(ClientEventType::HideBanner);
    Log::Info("关闭横幅/HideBanner");
}

void SDKInterfaceDefault::ShowInters() {
    engine::EventBus::Of(world_).Dispatch(ClientEventType::ShowInter);
    Log::Info("播放插屏广告/Play InterstitialAd  ads");
}

void SDKInterfaceDefault::ShowReward() {
    engine::EventBus::Of(world_).Dispatch(ClientEventType::ShowVideo);
    Log::Info("播放激励视频广告/Play RewardVideo ads");
}

void SDKInterfaceDefault::showBigNative() {
    engine::EventBus::Of(world_).Dispatch(ClientEventType::ShowBigNative);
    Log::Info("播放大图广告/showBigNative");
}

void SDKInterfaceDefault::checkBigNative() {
    Log::Info("点击大图广告/checkBigNative");
}
void SDKInterfaceDefault::hideBigNative() {
    Log::Info("关闭大图广告/hideBigNative");
}
void SDKInterfaceDefault::Exit() {
    Log::Info("退出/Exit");
}
void SDKInterfaceDefault::Openforum() {
    Log::Info("打开论坛/Openforum");
}
void SDKInterfaceDefault::OpenMoreGame() {
    Log::Info("打开更多游戏/OpenMoreGame");
}
void SDKInterfaceDefault::queryGameData(std::string Url) {
    Log::Info("查询游戏数据/queryGameData：" + Url);
}
void SDKInterfaceDefault::UmCustomEvent(std::string) {
    Log::Info("打点调用/UmCustomEvent");
}
void SDKInterfaceDefault::UmCustomEvents(std::string, std::string) {
    Log::Info("多参数自定义打点/UmCustomEvents");
}
void SDKInterfaceDefault::UmRegisterEvent(std::string) {
    Log::Info("注册打点/RegisterEven");
}
// Nothing is stored: both arguments are dropped, and getGameArchive has no earlier save to return.
void SDKInterfaceDefault::setGameArchive(std::string, std::string) {
    Log::Info("游戏存档/Game save");
}
void SDKInterfaceDefault::getGameArchive(std::string) {
    Log::Info("游戏读档/Game loading");
}
void SDKInterfaceDefault::ClearGameArchive(std::string) {
    Log::Info("清理存档/Clear Game Archive");
}
void SDKInterfaceDefault::getBlockedWords(std::string) {
    Log::Info("敏感词检测/get Blocked Words");
}

// The same 0 that the Android implementation returns when its query fails.
int32_t SDKInterfaceDefault::requestChannelValue() {
    Log::Info("渠道号/request Channel Value");
    return 0;
}

// The English half of this log line matches ShowReward's; only the Chinese half tells the two
// apart.
void SDKInterfaceDefault::ShowHiddenVideo() {
    Log::Info("播放特殊激励视频广告/Play RewardVideo ads");
}
