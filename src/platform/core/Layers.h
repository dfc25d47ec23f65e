// The 32 numbered physics layers and their editable names.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    Layers();
    // -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;
    bool SetName(int layer, std::string name);
    uint32_t Mask(std::initializer_list<std::string_view> names) const;
    static constexpr uint32_t kAll = 0xFFFFFFFFu;

private:
    std::array<std::string, 32> names_;
};

}  // namespace engine
