// The game's one advert and haptics facade. Screens, the runner and the boss fight ask it for banners,
// interstitials, big natives and haptic pulses at their fixed placements. It is a plain object, made on
// first use and kept for the whole run; it lives in no scene.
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

    // Until the SDK facade is in place these requests reach no advert service: each is only noted in
    // requests(), so the placements can be checked. Every caller in the game passes "0" as the id.
    void ShowBanner(std::string id);
    void ShowInters();
    void ShowBigNative();
    // A rewarded video; `action` runs only when the reward is granted. No advert service answers yet, so
    // the action never runs: the player stays where they were, as after a declined video.
    void ShowReward(std::function<void()> action);
    // The hidden video of the plain claim; it grants nothing.
    void ShowHiddenVideo();
    // Logs "震动" followed by the pattern's name. The pattern is not played yet: that needs the device,
    // which the SDK side will reach.
    void Shock(HapticTypes type);

    // The most recent requests, oldest first (the last kRequestHistory of them): "ShowBanner(0)",
    // "ShowInters()", "ShowBigNative()", "Shock(Success)".
    static constexpr size_t kRequestHistory = 256;
    const std::deque<std::string>& requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }

private:
    void Note(std::string request);
    std::deque<std::string> requests_;
};
