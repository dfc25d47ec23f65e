/*
 * Casts a ray from the camera through each touch that began this frame and shatters the object if
 * the ray hits it. Shatter can also be called directly, and works only once.
 */
#include "props/Destructable.h"

#include <cmath>

#include "platform/camera/CameraBrain.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/UISystem.h"

GOBBLE_REGISTER(Destructable) {
    GOBBLE_FIELD(destructableBricks);
    GOBBLE_OP(Shatter);
}

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// The ray from the shown camera through a screen point (pixels, y up).
engine::Vec3 RayThrough(engine::World& w, engine::Vec2 at, engine::Vec3& origin) {
    const engine::CameraPose& pose = engine::CameraBrain::Of(w).pose();
    engine::Vec2 screen = engine::UISystem::Of(w).screenSize();
    float aspect = screen.y > 0 ? screen.x / screen.y : 1;
    float halfHeight = std::tan(0.5f * pose.fieldOfView * kDegToRad);
    // Maps pixels to -1..1 with 0 at the centre: on a screen 1000 wide, x = 750 gives 0.5. A
    // screen without size falls back to the centre.
    float nx = screen.x > 0 ? 2 * at.x / screen.x - 1 : 0;
    float ny = screen.y > 0 ? 2 * at.y / screen.y - 1 : 0;
    origin = pose.position;
    return glm::normalize(pose.rotation * engine::Vec3(nx * halfHeight * aspect, ny * halfHeight, 1));
}

}  // namespace

void Destructable::Update() {
    if (shattered) return;
    engine::World& w = world();
    for (const engine::Touch& t : engine::Input::Of(w).touches()) {
        if (t.phase != engine::TouchPhase::Began) continue;
        engine::Vec3 origin;
        engine::Vec3 dir = RayThrough(w, t.position, origin);
        auto hit = engine::PhysicsSystem::Of(w).Raycast(origin, dir);
        if (hit && hit->gameObject == &gameObject()) {
            Shatter();
            return;
        }
    }
}

void Destructable::Shatter() {
    if (shattered) return;
    // Set before spawning, so a repeated call cannot leave a second set of bricks.
    shattered = true;
    if (destructableBricks) {
        // The bricks copy this object's parent and pose, so they are made while it still exists.
        // Without a prefab the object just disappears.
        engine::Instantiate(
            world(), *destructableBricks,
            engine::InstantiateParams{transform().parent(), transform().position(), transform().rotation()});
    }
    world().Destroy(&gameObject());
}
