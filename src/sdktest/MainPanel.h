// The single-screen SDK test panel: its start-up puts logging handlers on the SDK interface, and its
// operations are bound to buttons in the scene.
#pragma once

#include "platform/core/World.h"

class MainPanel : public engine::Component {
public:
    void Start() override;

    void Login();
    void GoToADPanel();
    void Exit();
    void ShowBanner();
    void ShowInters();
    void ShowRewardVideo();
    void BackMainPanel();
};
