// A box that hangs still until something tagged "PressureMove" knocks into it, then falls.
#pragma once

#include "platform/core/World.h"

namespace engine {
class RigidBody;
struct Collision;
}  // namespace engine

class ZigZagBoxCollider : public engine::Component {
public:
    void Start() override;
    void OnCollisionEnter(engine::Collision& c) override;

private:
    engine::Ref<engine::RigidBody> rb;
};
