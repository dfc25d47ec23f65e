// The chest screen: each key opens one chest of the row; one chest per visit holds a hat not yet won, the
// others pay coins; the collected total is claimed when the keys run out, and a rewarded advert refills
// the keys to three at most twice per visit.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/World.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class EnterShop;
class RunScreens;

class ShowChest : public engine::Component {
public:
    struct Shared {
        engine::Ref<ShowChest> instance;
    };
    static engine::Ref<ShowChest>& instance(engine::World& w) { return w.Statics<Shared>().instance; }

    // The picture of this visit's gift hat.
    engine::Ref<engine::Image> ShowHat;
    engine::Ref<engine::GameObject> claim;
    engine::Ref<engine::Button> WatchAdkey;
    engine::Ref<engine::Text> Total_collect;
    engine::Ref<engine::GameObject> HatContent;
    // The shop, whose hat buttons supply the gift.
    engine::Ref<EnterShop> Shop;
    std::vector<engine::Ref<engine::GameObject>> ChestButtons;
    // The screen manager; its Keys are the keys spent here.
    engine::Ref<RunScreens> uimanage;
    int32_t Total = 0;
    // The hat number of the gift; -1 while no chest holds one.
    int32_t SendNumber = -1;
    engine::Ref<engine::GameObject> tipsText;

    // Advert refills a visit allows.
    static constexpr int32_t kMaxRefills = 2;
    static constexpr int32_t kRefillKeys = 3;
    // The name of the child of a hat button whose image is the gift's picture.
    static constexpr const char* kCapChild = "Cap";

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void chooseButton();
    void ClaimChestBonus();
    void KeyAd();
    // What a granted advert does: three keys again and the claim hidden.
    std::function<void()> KeyReward();
    int32_t refills() const { return NUmberKeys; }

private:
    bool started_ = false;
    // The visit's total has been claimed: a visit pays once.
    bool claimed_ = false;
    int32_t NUmberKeys = 0;
};
