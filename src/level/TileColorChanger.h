// A floor tile that turns yellow for good when the player steps on it.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine

class TileColorChanger : public engine::Component {
public:
    static constexpr engine::Color kLit{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

    // The tile's own renderer.
    engine::Ref<engine::MeshRenderer> renderer;

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool firstEnabled_ = false;
};
