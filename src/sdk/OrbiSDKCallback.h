// The receiver of the channel SDK's results on Android: the scene object "TovReceive" that the native
// side sends its JSON messages to. It reads each message and calls the interface's matching handler.
#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "platform/core/World.h"

class OrbiSDKCallback : public engine::Component {
public:
    struct Shared {
        std::mutex _lock;
        engine::Ref<OrbiSDKCallback> _instance;
        // Told, after each result, which handler it went to with what ("OnRewardVideo(1)").
        std::function<void(const std::string&)> onHandled;
    };
    static void WatchHandlers(engine::World& world, std::function<void(const std::string&)> watcher) {
        world.Statics<Shared>().onHandled = std::move(watcher);
    }

    // The game's login flag.
    bool IsLogin = false;

    // The receiver, made (with its persistent object "TovReceive") on first use. An authored object of
    // that name without the component gets one.
    static OrbiSDKCallback& InitCallback(engine::World& world);

    // One message from the native side. A message that is not an object with an integer "type" and a
    // text "msg" is dropped with an error line; no handler runs.
    void recieveMessageFromAndroid(std::string data);
    void Dowork(int32_t type, const std::string& msg);

    void OnInitSDKSuccessful();
    void OnInitSDKFail();
    // Runs the handler and then sets IsLogin; with no handler, nothing changes at all.
    void OnLoginSuccess();
    void OnLoginFail();
    void OnLoginOut();
    void OnSwitchAccount();
    void OnRewardVideo(std::string code);
    void OnResourceResult(std::string msg);
    void OnGameArchiveResult(std::string msg);
    void OnBlockedWordsResult(bool reqSuccess, bool isContain);
};
