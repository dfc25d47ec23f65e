/*
 * Passes the game's advert requests on to SDKManager and haptic pulses to the device, recording
 * each one in a bounded history. A rewarded video takes a longer path: Register puts a handler
 * into OrbiSDKInterface's OnRewardVideo field before the video is requested, and the result code
 * later reaches the action through that field. The methods use the world pointer that Instance()
 * stores, so the facade has to be obtained there first.
 */
#include "sdk/MineSDKManager.h"

#include <utility>

#include "audio/SoundSettings.h"
#include "economy/ShowTipsText.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Device.h"
#include "sdk/OrbiSDKInterface.h"
#include "sdk/SDKManager.h"

const char* HapticName(HapticTypes type) {
    switch (type) {
        case HapticTypes::Success:
            return "Success";
        case HapticTypes::HeavyImpact:
            return "HeavyImpact";
    }
    return "Success";
}

MineSDKManager& MineSDKManager::Instance(engine::World& world) {
    MineSDKManager& facade = world.Statics<MineSDKManager>();
    // Set again on every call, so the facade works on the world of the latest caller.
    facade.world_ = &world;
    return facade;
}

void MineSDKManager::ShowBanner(std::string id) {
    Note("ShowBanner(" + id + ")");
    SDKManager::Instance(*world_).ShowBanner(std::move(id));
}

void MineSDKManager::ShowInters() {
    Note("ShowInters()");
    SDKManager::Instance(*world_).ShowInters();
}

void MineSDKManager::ShowBigNative() {
    Note("ShowBigNative()");
    SDKManager::Instance(*world_).ShowBigNative();
}

void MineSDKManager::ShowReward(std::function<void()> action) {
    Register([action = std::move(action)](const std::string& code) {
        if (code == "1" && action) action();
    });
}

void MineSDKManager::ShowReward(const engine::Object& target, std::function<void()> action) {
    // The closure keeps a life token instead of a reference, because the report may come after the
    // target is gone. The code is tested first, so a "0" for a vanished target ends quietly
    // without the error line.
    Register([life = target.LifeToken(), action = std::move(action)](const std::string& code) {
        if (code != "1" || !action) return;
        if (life.expired()) {
            engine::Log::Error(kRewardTargetGone);
            return;
        }
        action();
    });
}

void MineSDKManager::Register(std::function<void(const std::string&)> handler) {
    Note("ShowReward()");
    OrbiSDKInterface& sdk = OrbiSDKInterface::Instance(*world_);
    if (!sdk.getVideoFlag()) {
        if (ShowTipsText* tips = ShowTipsText::instance(*world_).get()) tips->Show("暂无广告", 2);
        engine::Log::Info("暂无广告提示");
        return;
    }
    // Assigned only once a video is ready and before it is requested, so that a result finds its
    // handler in place. The assignment replaces the previous request's handler.
    sdk.OnRewardVideo = [handler = std::move(handler)](std::string code) { handler(code); };
    SDKManager::Instance(*world_).ShowReward();
}

void MineSDKManager::ShowHiddenVideo(std::function<void()>) {
    Note("ShowHiddenVideo()");
    SDKManager::Instance(*world_).ShowHiddenVideo();
    engine::Log::Info("特殊激励视频播放");
}

void MineSDKManager::Shock(HapticTypes type) {
    std::string line = "震动";
    line += HapticName(type);
    engine::Log::Info(line);
    Note(std::string("Shock(") + HapticName(type) + ")");
    // A player who switched vibration off feels no pattern either.
    if (sound_settings::VibrationOn(world_->prefs())) engine::Device::Of(*world_).PlayHaptic(HapticName(type));
}

void MineSDKManager::Note(std::string request) {
    // Dropping the oldest entry before adding keeps the size at 256 or less: request 257 pushes
    // out request 1.
    if (requests_.size() == kRequestHistory) requests_.pop_front();
    requests_.push_back(std::move(request));
}
