/*
 * Connects the login tab's three buttons to SDKManager, letting a request through only when the
 * login state suits it.
 */
#include "sdktest/LoginPanel.h"

#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"
#include "sdk/OrbiSDKCallback.h"
#include "sdk/SDKManager.h"
#include "sdktest/SdkTestButtons.h"

GOBBLE_REGISTER(LoginPanel) {
    GOBBLE_FIELD(LoginButton);
    GOBBLE_FIELD(LogoutButton);
    GOBBLE_FIELD(SwitchAccountButton);
}

// Read from the SDK callback object at every press, so a login or logout reported since the panel
// started counts.
bool LoginPanel::IsLogin() {
    return OrbiSDKCallback::InitCallback(world()).IsLogin;
}

void LoginPanel::Start() {
    sdktest::Bind(LoginButton, [this] {
        if (!IsLogin()) SDKManager::Instance(world()).Login();
    });
    sdktest::Bind(LogoutButton, [this] {
        if (IsLogin()) SDKManager::Instance(world()).Logout();
    });
    sdktest::Bind(SwitchAccountButton, [this] {
        if (IsLogin()) SDKManager::Instance(world()).switchAccount();
    });
}
