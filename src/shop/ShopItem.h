// The store-item state of one shop item: locked, bought or in use, read every frame from the saved keys
// and shown as one of three controls (buy, use, in use).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/World.h"
#include "platform/scene/ReflectionFwd.h"

class EnterShop;
class StoreManager;

class ShopItem : public engine::Component {
public:
    enum class state : int32_t { active = 0, bought = 1, locked = 2 };

    int32_t id = 0;
    int32_t cost = 0;
    // The item's own preference key; 1 means bought.
    std::string itemName;
    state State = state::locked;
    engine::Ref<engine::GameObject> buyButton;
    engine::Ref<engine::GameObject> useButton;
    engine::Ref<engine::GameObject> usingButton;
    engine::Ref<EnterShop> shop;
    int32_t Kicknumber = 0;
    int32_t VPosenumber = 0;
    engine::Ref<StoreManager> manager;
    bool buyed = false;

    void OnEnable() override;
    void Update() override;

    void BuyItem();
    void UseItem();

private:
    bool started_ = false;
    int32_t money = 0;
};

namespace engine {
template <>
struct EnumNames<ShopItem::state> {
    static constexpr std::array<std::string_view, 3> names{"active", "bought", "locked"};
};
}  // namespace engine
