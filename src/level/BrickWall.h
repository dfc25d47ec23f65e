// A wall laid out brick by brick when first enabled, each row shifted by a remainder of half a brick,
// that can be blown apart.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/Resources.h"

namespace engine {
class RigidBody;
}

class BrickWall : public engine::Component {
public:
    static constexpr float kBlastForce = 1500;
    static constexpr float kBlastRadius = 700;
    // The blast centre sits this far along world +x from the wall.
    static constexpr float kBlastOffsetX = 12;

    // One brick; its local scale x and y are the brick's width and height.
    engine::Prefab brickMold;
    int32_t xsize = 0;
    int32_t ysize = 0;
    float brickx = 0;
    float bricky = 0;
    std::vector<engine::Ref<engine::RigidBody>> rigidbodies;

    void OnEnable() override;
    void FixedUpdate() override;
    // Frees every body and throws it from the blast centre; a wall with bodies goes a second later.
    void BreakWall();

    // How far row `row` is shifted along x: the float remainder of the row by half a brick width, 0 when
    // half a brick is no width at all.
    static float RowOffset(int32_t row, float brickWidth);

private:
    void Blast();
    bool firstEnabled_ = false;
    // Physics steps still to pass before the freed bodies can take the blast.
    int blastIn_ = 0;
};
