// The game's one entry to the channel SDK: login, adverts with their readiness checks, analytics, the
// cloud archive and the channel user id. Persistent; on Android it turns the back and home keys into the
// SDK's exit request.
#pragma once

#include <string>

#include "platform/core/World.h"
#include "platform/services/EventBus.h"

class SDKManager : public engine::Component, public engine::ClientEventListener {
public:
    struct Shared {
        engine::Ref<SDKManager> _instance;
    };
    // Made on first use on a persistent object "SDKManager", with the native message receiver.
    static SDKManager& Instance(engine::World& world);

    // The channel user id reported at login.
    std::string uid;
    std::string& GetUid() { return uid; }

    void Login();
    void switchAccount();
    void Logout();
    void ShowBanner(std::string msg);
    void HidenBanner();
    void ShowSplash();
    bool IsInterFlag();
    void ShowInters();
    bool IsVideoFlag();
    // Readiness, then ReturnGame on the bus, then the native request.
    void ShowReward();
    // Only with a network connection and the hidden-video flag.
    void ShowHiddenVideo();
    void ShowBigNative();
    void QueryGameDate(std::string url);
    void setGameArchive(std::string GameArchiveVersion, std::string gameArchive);
    void getGameArchive(std::string GameArchiveVersion);
    void ClearGameArchive(std::string GameArchiveVersion);
    void UmCustomEvent(std::string Event);
    void UmCustomEvents(std::string key, std::string value);
    // An empty text asks about "default".
    void getBlockedWords(std::string str = {});
    int32_t requestChannelValue();
    void Exit();

    void OnClientEventHandler(int32_t type, const engine::EventParams& param) override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
