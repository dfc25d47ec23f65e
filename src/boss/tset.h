// A launch tester: while `tester` is set the body is held at the knock-back flight's kind of velocity for
// five seconds, then moves freely.
#pragma once

#include "platform/core/World.h"

namespace engine {
class RigidBody;
}

class tset : public engine::Component {
public:
    bool tester = false;
    engine::Ref<engine::RigidBody> rigidbody;

    void Update() override;
    engine::Sequence startagain();
};
