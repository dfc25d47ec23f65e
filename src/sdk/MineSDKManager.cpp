#include "sdk/MineSDKManager.h"

#include <utility>

#include "platform/core/Log.h"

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
    return world.Statics<MineSDKManager>();
}

void MineSDKManager::ShowBanner(std::string id) {
    Note("ShowBanner(" + id + ")");
}

void MineSDKManager::ShowInters() {
    Note("ShowInters()");
}

void MineSDKManager::ShowBigNative() {
    Note("ShowBigNative()");
}

void MineSDKManager::ShowReward(std::function<void()> action) {
    static_cast<void>(action);
    Note("ShowReward()");
}

void MineSDKManager::ShowHiddenVideo() {
    Note("ShowHiddenVideo()");
}

void MineSDKManager::Shock(HapticTypes type) {
    std::string line = "震动";
    line += HapticName(type);
    engine::Log::Info(line);
    Note(std::string("Shock(") + HapticName(type) + ")");
}

void MineSDKManager::Note(std::string request) {
    if (requests_.size() == kRequestHistory) requests_.pop_front();
    requests_.push_back(std::move(request));
}
