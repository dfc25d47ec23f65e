// One entry of the store balance keeper's list: an item's preference key, its picture and price, and
// whether it is owned from the start.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Resources.h"

struct Item {
    std::string name;
    engine::AssetPath image;
    int32_t cost = 0;
    bool bought = false;

    static void Describe(engine::StructFields<Item>& type) {
        type.Field("name", &Item::name).Field("image", &Item::image).Field("cost", &Item::cost);
        type.Field("bought", &Item::bought);
    }
};
