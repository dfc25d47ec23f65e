/*
 * Escape polling for platforms other than Android: each frame's key press runs down the `controls`
 * list and clicks the first control that is set and interactable.
 */
#include "flow/BackKey.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/scene/Reflection.h"
#include "platform/services/Device.h"
#include "platform/ui/Button.h"

GOBBLE_REGISTER(BackKey) {
    GOBBLE_FIELD(controls);
}

void BackKey::Update() {
    if (engine::Device::Of(world()).isAndroid()) return;
    if (engine::Input::Of(world()).GetKeyDown(engine::KeyCode::Escape)) Back();
}

bool BackKey::Back() {
    for (const engine::Ref<engine::Button>& control : controls) {
        engine::Button* button = control.get();
        // The search ends at this control even if its Click returns false.
        if (button && button->IsInteractable()) return button->Click();
    }
    return false;
}
