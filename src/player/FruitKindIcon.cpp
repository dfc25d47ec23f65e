/*
 * Shows the icon that matches the runner's current Name on the image of the same object. Show does
 * one lookup per call and does not watch for changes, so it has to be called again when the name
 * changes.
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

// The tag must match exactly, case included. The returned view points at a string literal, so it
// stays valid after the call.
std::optional<std::string_view> FruitKindIcon::IconOf(std::string_view fruitTag) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kIcons{
        {{"Apple", "Icons/Apple"},
         {"G_Apple", "Icons/GreenApple"},
         {"Banana", "Icons/Banana"},
         {"WaterMelon", "Icons/WaterMelon"},
         {"Goat", "Icons/Goat"}}};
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
    if (std::optional<std::string_view> icon = IconOf(runner->Name)) image->sprite.path = *icon;
}
