// One chest of the chest screen: a key opens it once, showing either the coins found in it or this
// visit's gift hat.
#pragma once

#include <cstdint>

#include "platform/core/World.h"
#include "platform/scene/Resources.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class ShowChest;

class Chests : public engine::Component {
public:
    int32_t Bonus = 0;
    bool GiftBox = false;

    // A coin chest pays from kMinBonus up to kMaxBonus.
    static constexpr int32_t kMinBonus = 100;
    static constexpr int32_t kMaxBonus = 199;
    static constexpr const char* kChestChild = "Chest";

    void OnEnable() override;

    void Down();
    void showGift(engine::AssetPath ThisButton);
    bool opened() const { return Opened; }

private:
    bool started_ = false;
    bool Opened = false;
    engine::Ref<engine::Text> thistext;
    engine::Ref<engine::Image> image;
    engine::Ref<ShowChest> showchest;
};
