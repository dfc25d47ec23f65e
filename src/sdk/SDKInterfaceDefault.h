// Running without a native SDK (a desktop): each request is logged, the advert requests raise the
// placeholder panels through the client-event bus, every readiness flag is true and no result ever comes
// back.
#pragma once

#include "sdk/OrbiSDKInterface.h"

class SDKInterfaceDefault : public OrbiSDKInterface {
public:
    explicit SDKInterfaceDefault(engine::World& world) : world_(world) {}

    void Login() override;
    void SwitchAccount() override;
    void Logout() override;
    void ShowBanner(std::string msg) override;
    void HideBanner() override;
    void ShowSplash() override;
    bool getIntersFlag() override { return true; }
    void ShowInters() override;
    bool getVideoFlag() override { return true; }
    bool getHiddenVideoFlag() override { return true; }
    void ShowReward() override;
    bool getBigNativeFlag() override { return true; }
    void showBigNative() override;
    void hideBigNative() override;
    void checkBigNative() override;
    bool isSupportExit() override { return true; }
    void Exit() override;
    void queryGameData(std::string Url) override;
    void setGameArchive(std::string gameArchiveVersion, std::string gameArchive) override;
    void getGameArchive(std::string gameArchiveVersion) override;
    void ClearGameArchive(std::string gameArchiveVersion) override;
    void Openforum() override;
    void OpenMoreGame() override;
    void UmCustomEvent(std::string Event) override;
    void UmCustomEvents(std::string key, std::string value) override;
    void UmRegisterEvent(std::string Event) override;
    void getBlockedWords(std::string words) override;
    int32_t requestChannelValue() override;
    void ShowHiddenVideo() override;

private:
    engine::World& world_;
};
