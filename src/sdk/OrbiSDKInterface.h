// The channel SDK as the game sees it: one operation per request, and one handler field per kind of
// result. Each field holds at most one handler; assigning replaces, nothing combines.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/World.h"

using InitSDKSuccessful = std::function<void()>;
using InitSDKFail = std::function<void()>;
using LoginSuccess = std::function<void()>;
using LoginFailResult = std::function<void()>;
using LogOutResult = std::function<void()>;
using SwitchAccountResult = std::function<void()>;
using RewardVideo = std::function<void(std::string code)>;
using ResourceResult = std::function<void(std::string msg)>;
using GameArchiveResult = std::function<void(std::string msg)>;
using BlockedWordsResult = std::function<void(bool reqSuccess, bool isContain)>;

class OrbiSDKInterface {
public:
    virtual ~OrbiSDKInterface() = default;

    // The implementation in use for this world's run, made on first use from the device's platform:
    // Android speaks to the host activity, iOS to the iOS manager, anything else runs without a native SDK.
    static OrbiSDKInterface& Instance(engine::World& world);
    // Puts `impl` in place of the one in use (tools and tests that play a given platform).
    static OrbiSDKInterface& Replace(engine::World& world, std::unique_ptr<OrbiSDKInterface> impl);

    InitSDKSuccessful OnInitSDKSuccessful;
    InitSDKFail OnInitSDKFail;
    LoginSuccess OnLoginSuccess;
    LoginFailResult OnLoginFail;
    LogOutResult OnLoginOut;
    SwitchAccountResult OnSwitchAccount;
    RewardVideo OnRewardVideo;
    ResourceResult OnResourceResult;
    GameArchiveResult OnGameArchiveResult;
    BlockedWordsResult OnBlockedWordsResult;

    virtual void Login() = 0;
    virtual void SwitchAccount() = 0;
    virtual void Logout() = 0;
    virtual void ShowBanner(std::string msg) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowSplash() = 0;
    virtual bool getIntersFlag() = 0;
    virtual void ShowInters() = 0;
    virtual bool getVideoFlag() = 0;
    virtual bool getHiddenVideoFlag() = 0;
    virtual void ShowReward() = 0;
    virtual bool getBigNativeFlag() = 0;
    virtual void showBigNative() = 0;
    virtual void hideBigNative() = 0;
    virtual void checkBigNative() = 0;
    virtual bool isSupportExit() = 0;
    virtual void Exit() = 0;
    virtual void queryGameData(std::string Url) = 0;
    virtual void setGameArchive(std::string gameArchiveVersion, std::string gameArchive) = 0;
    virtual void getGameArchive(std::string gameArchiveVersion) = 0;
    virtual void ClearGameArchive(std::string gameArchiveVersion) = 0;
    virtual void Openforum() = 0;
    virtual void OpenMoreGame() = 0;
    virtual void UmCustomEvent(std::string Event) = 0;
    virtual void UmCustomEvents(std::string key, std::string value) = 0;
    virtual void UmRegisterEvent(std::string Event) = 0;
    virtual void getBlockedWords(std::string words) = 0;
    virtual int32_t requestChannelValue() = 0;
    virtual void ShowHiddenVideo() = 0;
};
