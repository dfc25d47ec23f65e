#include "boss/GunFight.h"

#include "boss/Enemy_Boss.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"
#include "player/PlayerController.h"

GOBBLE_REGISTER(GunFight) {
    GOBBLE_FIELD(button);
    GOBBLE_FIELD(shotBox);
    GOBBLE_FIELD(tapText);
    GOBBLE_FIELD(bossAside);
}

namespace {
// Metres a second: the boss steps aside quickly when the gun level starts, yet is not seen to jump.
constexpr float kStepAsideSpeed = 15;
}  // namespace

void GunFight::Start() {
    Apply();
}

void GunFight::Update() {
    Apply();
}

void GunFight::Apply() {
    PlayerController* runner = PlayerController::instance(world()).get();
    // The boss stands until its bar runs out; the final shot alone does not fell it.
    bool standing = runner && !Enemy_Boss::isdead(world());
    // Only a gun level shows the gun-level end marker.
    bool gunLevel = standing && runner->GunEnd && runner->GunEnd->activeSelf();
    bool armed = gunLevel && runner->Gun && runner->Gun->activeSelf() && !runner->bossdead;
    if (gunLevel) StandBeside(runner->transform());
    if (engine::BoxCollider* box = shotBox.get(); box && box->enabled() != gunLevel)
        box->SetEnabled(gunLevel);
    if (engine::GameObject* b = button.get(); b && b->activeSelf() != armed) b->SetActive(armed);
    if (engine::GameObject* t = tapText.get(); t && armed && t->activeSelf()) t->SetActive(false);
}

void GunFight::StandBeside(const engine::Transform& runner) {
    Enemy_Boss* fighter = gameObject().GetComponent<Enemy_Boss>();
    engine::GameObject* boss = fighter ? fighter->boss.get() : nullptr;
    if (!boss) return;
    engine::Transform& t = boss->transform();
    engine::Vec3 at = t.localPosition();
    const float goal = transform().InverseTransformPoint(runner.position()).x + bossAside;
    at.x = engine::math::MoveTowards(at.x, goal, kStepAsideSpeed * world().time().deltaTime);
    t.SetLocalPosition(at);
}
