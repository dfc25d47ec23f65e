// The channel SDK on Android: every request is one call of the host activity's request method with a
// code and a text, every readiness flag a query by name. A native failure is logged as an error and the
// request is lost; a failed query reads false or 0.
#pragma once

#include <optional>
#include <string_view>

#include "sdk/OrbiSDKInterface.h"

namespace engine {
class NativeHost;
}

class SDKInterfaceAndroid : public OrbiSDKInterface {
public:
    // Finds the host activity once; without it every request is dropped and every query reads false/0.
    explicit SDKInterfaceAndroid(engine::World& world);

    void Login() override;
    void SwitchAccount() override;
    void Logout() override;
    void ShowBanner(std::string msg) override;
    void HideBanner() override;
    void ShowSplash() override;
    bool getIntersFlag() override;
    void ShowInters() override;
    bool getVideoFlag() override;
    bool getHiddenVideoFlag() override;
    void ShowReward() override;
    bool getBigNativeFlag() override;
    void showBigNative() override;
    void hideBigNative() override;
    void checkBigNative() override;
    bool isSupportExit() override;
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

    bool connected() const { return connected_; }

private:
    void Send(int32_t type, std::string_view msg);
    bool Flag(std::string_view method);
    engine::World& world_;
    bool connected_ = false;
};
