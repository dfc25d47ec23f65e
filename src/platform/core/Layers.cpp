/*
 * Maps layer numbers 0..31 to names and back by linear search, and builds bit masks from names.
 */
#include "platform/core/Layers.h"

namespace engine {

Layers::Layers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

int Layers::NameToLayer(std::string_view name) const {
    // Unnamed slots hold empty strings, so an empty name would otherwise match slot 3.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i) {
        if (names_[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) const {
    static const std::string kEmpty;
    if (layer < 0 || layer >= 32) return kEmpty;
    return names_[static_cast<size_t>(layer)];
}

bool Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= 32) return false;
    names_[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit. With the initial names, "Water" and "UI" give 16 | 32 = 48.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

}  // namespace engine
