/*
 * Switches the test screen between its tabs. Each tab button leads to ShowOnly, which hides the
 * listed panels and then shows one.
 */
#include "sdktest/CanvasManager.h"

#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"
#include "sdktest/SdkTestButtons.h"

GOBBLE_REGISTER(CanvasManager) {
    GOBBLE_FIELD(GamePanel);
    GOBBLE_FIELD(LoginButton);
    GOBBLE_FIELD(LoginPanel);
    GOBBLE_FIELD(AdsButton);
    GOBBLE_FIELD(AdsPanel);
    GOBBLE_FIELD(OtherMethodsButton);
    GOBBLE_FIELD(OtherMethodsPanel);
    GOBBLE_OP(ResetPanel);
}

void CanvasManager::Start() {
    sdktest::Bind(LoginButton, [this] { ShowOnly(LoginPanel); });
    sdktest::Bind(AdsButton, [this] { ShowOnly(AdsPanel); });
    sdktest::Bind(OtherMethodsButton, [this] { ShowOnly(OtherMethodsPanel); });
}

// Only panels listed in GamePanel are hidden; one left out of the list would stay visible beside
// the next tab.
void CanvasManager::ResetPanel() {
    for (auto& p : GamePanel) {
        if (p) p->SetActive(false);
    }
}

void CanvasManager::ShowOnly(const engine::Ref<engine::GameObject>& panel) {
    // Hiding comes first because the chosen panel is normally in the list too.
    ResetPanel();
    if (panel) panel->SetActive(true);
}
