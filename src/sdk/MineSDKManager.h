// The game's one advert and haptics facade. Screens, the runner and the boss fight ask it for banners,
// interstitials, big natives, rewarded videos and haptic pulses at their fixed placements. It is a plain
// object, made on first use and kept for the whole run; it lives in no scene.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/World.h"

// The haptic patterns the game plays.
enum class HapticTypes { Success, HeavyImpact };

// The pattern's name as the haptics platform and the log know it: "Success", "HeavyImpact".
const char* HapticName(HapticTypes type);

class MineSDKManager {
public:
    // The single facade object of the world, created by the first call to Instance() and kept for the
    // whole run.
    static MineSDKManager& Instance(engine::World& world);

    // Every caller in the game passes "0" as the id.
    void ShowBanner(std::string id);
    void ShowInters();
    void ShowBigNative();
    // A rewarded video; `action` runs each time the native side reports a completed view ("1"). With no
    // video ready the player is told "暂无广告" and the earlier request's action stays registered.
    void ShowReward(std::function<void()> action);
    // The same, for an action on a scene object: a report that arrives after `target` is gone (a scene
    // was loaded meanwhile) is dropped with the error line kRewardTargetGone.
    void ShowReward(const engine::Object& target, std::function<void()> action);
    // A rewarded video that grants nothing; the action is never called.
    void ShowHiddenVideo(std::function<void()> action = {});
    // Logs "震动" followed by the pattern's name and plays it while vibration is on in the settings.
    void Shock(HapticTypes type);

    static constexpr const char* kRewardTargetGone = "reward dropped: its target no longer exists";

    // The most recent requests, oldest first (the last kRequestHistory of them): "ShowBanner(0)",
    // "ShowInters()", "ShowBigNative()", "ShowReward()", "ShowHiddenVideo()", "Shock(Success)".
    static constexpr size_t kRequestHistory = 256;
    const std::deque<std::string>& requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }

private:
    void Register(std::function<void(const std::string&)> handler);
    void Note(std::string request);
    engine::World* world_ = nullptr;
    std::deque<std::string> requests_;
};
