// The login tab of the SDK test screen: log in while logged out, log out or switch account while logged in.
#pragma once

#include "platform/core/World.h"

namespace engine {
class Button;
}

class LoginPanel : public engine::Component {
public:
    engine::Ref<engine::Button> LoginButton;
    engine::Ref<engine::Button> LogoutButton;
    engine::Ref<engine::Button> SwitchAccountButton;

    void Start() override;

private:
    bool IsLogin();
};
