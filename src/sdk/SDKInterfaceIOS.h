// The channel SDK on iOS: banners, interstitials and rewarded videos go to the iOS manager's entry points;
// the other requests are answered here. Results come back through IosVessaCallBack.
#pragma once

#include <string>

#include "platform/core/World.h"
#include "sdk/OrbiSDKInterface.h"

// The game-side ends of the iOS native SDK's entry points. They do nothing in the game's own code.
class IOSSDKManager : public engine::Component {
public:
    struct Shared {
        engine::Ref<IOSSDKManager> _instance;
    };
    // Made on first use on a persistent object "IOSSDKManager".
    static IOSSDKManager& Instance(engine::World& world);

    void TovSDKInit() {}
    void TovSDKLogin() {}
    void TovSDKLogOut() {}
    void TovSDKSwitchAccount() {}
    void TovSdkLogout() {}
    void TovSdkShowBanner() {}
    void TovSdkHiddenBanner() {}
    void TovSdkShowInters() {}
    void TovSdkShowVideo() {}
};

// The iOS native side's results, called by name with one text each.
class IosVessaCallBack : public engine::Component {
public:
    void Awake() override;

    // "200" is a login; anything else a failure, which leaves the saved "Logo" alone.
    void LogoInCallBack(std::string msg);
    void LogoOutCallBack(std::string msg);
    void ShowVideoCallBack(std::string msg);
    void getVideoflag(std::string msg);
    void GetUID(std::string msg);
};

class SDKInterfaceIOS : public OrbiSDKInterface {
public:
    explicit SDKInterfaceIOS(engine::World& world) : world_(world) {}

    void Login() override {}
    void SwitchAccount() override {}
    void Logout() override {}
    void ShowBanner(std::string msg) override;
    void HideBanner() override;
    void ShowSplash() override {}
    bool getIntersFlag() override { return true; }
    void ShowInters() override;
    bool getVideoFlag() override { return true; }
    bool getHiddenVideoFlag() override { return true; }
    void ShowReward() override;
    bool getBigNativeFlag() override { return false; }
    void showBigNative() override {}
    void hideBigNative() override {}
    void checkBigNative() override {}
    bool isSupportExit() override { return true; }
    void Exit() override {}
    void queryGameData(std::string) override {}
    void setGameArchive(std::string, std::string) override {}
    void getGameArchive(std::string) override {}
    void ClearGameArchive(std::string) override {}
    void Openforum() override {}
    void OpenMoreGame() override {}
    void UmCustomEvent(std::string) override {}
    void UmCustomEvents(std::string, std::string) override {}
    void UmRegisterEvent(std::string) override {}
    void getBlockedWords(std::string) override {}
    int32_t requestChannelValue() override { return 0; }
    void ShowHiddenVideo() override {}

private:
    engine::World& world_;
};
