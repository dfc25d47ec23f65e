/*
 * On enable and in each late update, looks up the runner's current fruit tag in a fixed table and
 * sets the image on its own object to the matching icon.
 */
#include "player/FruitKindIcon.h"

#include <array>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/scene/Reflection.h"
#include "player/PlayerController.h"

GOBBLE_REGISTER(FruitKindIcon) {
    GOBBLE_FIELD(player);
}

std::optional<engine::Image::Icon> FruitKindIcon::IconOf(std::string_view fruitTag) {
    using Icon = engine::Image::Icon;
    // Tags must equal the runner's Name exactly, case included. PineApple and Strawberry have no
    // entry and give nothing.
    static constexpr std::array<std::pair<std::string_view, Icon>, 5> kIcons{
        {{"Apple", Icon::Apple},
         {"G_Apple", Icon::GreenApple},
         {"Banana", Icon::Banana},
         {"WaterMelon", Icon::WaterMelon},
         {"Goat", Icon::Goat}}};
    for (const auto& [tag, icon] : kIcons) {
        if (tag == fruitTag) return icon;
    }
    return std::nullopt;
}

void FruitKindIcon::Show() {
    const PlayerController* runner = player.get();
    auto* image = gameObject().GetComponent<engine::Image>();
    if (!runner || !image) return;
    // A kind without an icon of its own keeps the last one shown.
    if (std::optional<engine::Image::Icon> icon = IconOf(runner->Name)) image->icon = *icon;
}
