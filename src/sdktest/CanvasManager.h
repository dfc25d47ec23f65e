// The tab bar of the SDK test screen: each tab hides every panel and shows its own.
#pragma once

#include <vector>

#include "platform/core/World.h"

namespace engine {
class Button;
}

class CanvasManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> GamePanel;
    engine::Ref<engine::Button> LoginButton;
    engine::Ref<engine::GameObject> LoginPanel;
    engine::Ref<engine::Button> AdsButton;
    engine::Ref<engine::GameObject> AdsPanel;
    engine::Ref<engine::Button> OtherMethodsButton;
    engine::Ref<engine::GameObject> OtherMethodsPanel;

    void Start() override;
    void ResetPanel();

private:
    void ShowOnly(const engine::Ref<engine::GameObject>& panel);
};
