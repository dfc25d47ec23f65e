/*
 * Asks the ad manager for banner "0" on every enable.
 */
#include "flow/Menu.h"

#include "platform/scene/Reflection.h"

#include "platform/core/World.h"
#include "sdk/MineSDKManager.h"

GOBBLE_REGISTER(Menu) {}

void Menu::OnEnable() {
    MineSDKManager::Instance(world()).ShowBanner("0");
}
