// The shop screen: five tabs (hats, kicks, victory poses, dresses, shorts), each with its item list; the
// open tab's button wears the highlight background.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/ReflectionFwd.h"
#include "platform/scene/Resources.h"

namespace engine {
class Button;
class ScrollView;
}  // namespace engine

class EnterShop : public engine::Component {
public:
    enum class Contents : int32_t { Hat = 0, Kick = 1, Victory = 2, Dress = 3, Short = 4 };

    // The item buttons of each tab, in item-index order.
    std::vector<engine::Ref<engine::Button>> Hat_buttons;
    std::vector<engine::Ref<engine::Button>> kick_buttons;
    std::vector<engine::Ref<engine::Button>> victory_buttons;
    std::vector<engine::Ref<engine::Button>> Dress_buttons;
    std::vector<engine::Ref<engine::Button>> Short_buttons;
    // The item lists of the tabs, in the order of Contents.
    engine::Ref<engine::GameObject> Content1;
    engine::Ref<engine::GameObject> Content2;
    engine::Ref<engine::GameObject> Content3;
    engine::Ref<engine::GameObject> Content4;
    engine::Ref<engine::GameObject> Content5;
    engine::Ref<engine::Button> HatB;
    engine::Ref<engine::Button> KickB;
    engine::Ref<engine::Button> VictoryB;
    engine::Ref<engine::Button> dressB;
    engine::Ref<engine::Button> shortB;
    engine::Ref<engine::ScrollView> thisscrollRect;
    // Tab backgrounds: yellow marks the open tab.
    engine::AssetPath Black;
    engine::AssetPath yellow;

    void OnEnable() override;

    void Show_Hat();
    void Show_Kick();
    void Show_Victory();
    void Show_Dress();
    void Show_Shorts();
    void ShowContent(Contents content);

private:
    void MarkTab(Contents open);
    bool started_ = false;
};

namespace engine {
template <>
struct EnumNames<EnterShop::Contents> {
    static constexpr std::array<std::string_view, 5> names{"Hat", "Kick", "Victory", "Dress", "Short"};
};
}  // namespace engine
