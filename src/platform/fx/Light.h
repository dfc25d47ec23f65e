// A light: the scene's sun (directional), or a point or spot light. Switching the component off puts the
// light out.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/scene/ReflectionFwd.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

template <>
struct EnumNames<LightType> {
    static constexpr std::array<std::string_view, 3> names{"Directional", "Point", "Spot"};
};

class Light : public Component {
public:
    LightType lightType = LightType::Directional;
    float intensity = 1;
    Color color{1, 1, 1, 1};
    // Point and spot lights: how far they reach, in world units; spot lights: the cone's full angle.
    float range = 10;
    float spotAngle = 30;
};

}  // namespace engine
