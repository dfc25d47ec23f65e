#include "level/BrickWall.h"

#include <cmath>

#include "platform/physics/RigidBody.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(BrickWall) {
    GOBBLE_FIELD(brickMold);
    GOBBLE_FIELD(xsize);
    GOBBLE_FIELD(ysize);
    GOBBLE_OP(BreakWall);
}

float BrickWall::RowOffset(int32_t row, float brickWidth) {
    const float half = brickWidth * 0.5f;
    // A zero (or unusable) divisor would make every brick's x NaN.
    if (half == 0 || !std::isfinite(half)) return 0;
    return std::fmod(static_cast<float>(row), half);
}

void BrickWall::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    if (brickMold) {
        const engine::Vec3 scale = brickMold->localScale();
        brickx = scale.x;
        bricky = scale.y;
        const engine::Vec3 origin = transform().position();
        for (int32_t i = 0; i < xsize; ++i) {
            for (int32_t j = 0; j < ysize; ++j) {
                const engine::Vec3 at{origin.x + brickx * static_cast<float>(i) + RowOffset(j, brickx),
                                      origin.y + bricky * static_cast<float>(j), origin.z};
                engine::Instantiate(world(), *brickMold, {&transform(), at, std::nullopt});
            }
        }
    }
    rigidbodies.clear();
    for (engine::RigidBody* body : gameObject().GetComponentsInChildren<engine::RigidBody>()) {
        rigidbodies.emplace_back(body);
    }
}

void BrickWall::BreakWall() {
    for (const engine::Ref<engine::RigidBody>& body : rigidbodies) {
        if (body) body->isKinematic = false;
    }
    // Physics takes a body off kinematic at its next step and drops forces on it until then, so the
    // blast waits for the step after that one.
    blastIn_ = 2;
    if (!rigidbodies.empty()) world().Destroy(&gameObject(), 1);
}

void BrickWall::FixedUpdate() {
    if (blastIn_ == 0) return;
    if (--blastIn_ == 0) Blast();
}

void BrickWall::Blast() {
    const engine::Vec3 centre = transform().position() + engine::Vec3{kBlastOffsetX, 0, 0};
    for (const engine::Ref<engine::RigidBody>& body : rigidbodies) {
        if (body) body->AddExplosionForce(kBlastForce, centre, kBlastRadius);
    }
}
