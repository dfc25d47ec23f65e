// The HUD's fruit icon: it shows the shape of the kind the runner eats now, switching as a changer
// switches the kind. Sits on the icon's own object, beside its image.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

class PlayerController;

class FruitKindIcon : public engine::Component {
public:
    engine::Ref<PlayerController> player;

    // The icon sprite of a fruit tag; nothing for a kind that has no icon of its own.
    static std::optional<std::string_view> IconOf(std::string_view fruitTag);

    // The HUD shows the right kind from its first frame, then follows every change.
    void OnEnable() override { Show(); }
    void LateUpdate() override { Show(); }

private:
    void Show();
};
