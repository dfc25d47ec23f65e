// The shop folder's component types, registered at start-up (app/common/RegisterTypes.h).
#include "platform/scene/ReflectionFwd.h"

GOBBLE_MODULE_TYPES(shop, Chests, DressButton, EnterShop, ExampleMoney, GameManagerExample, HatButton,
                    KickButton, Shop, Shop1, ShopItem, ShortButton, ShowChest, StoreManager, WearableButton,
                    victoryButton)
