#include "level/FireDespencer.h"

#include "level/LevelNames.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(FireDespencer) {
    GOBBLE_FIELD(FireOut);
    GOBBLE_FIELD(m_Collider);
    GOBBLE_OP(FireOff);
}

void FireDespencer::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    Light();
}

void FireDespencer::Start() {
    // Flames below this object are enabled after it and ignore a start before that.
    if (!switched_) Light();
}

void FireDespencer::Light() {
    if (FireOut) FireOut->Play();
}

void FireDespencer::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(LevelTags::kPlayer)) return;
    FireOff();
    if (m_Collider) m_Collider->SetEnabled(false);
}

void FireDespencer::FireOff() {
    switched_ = true;
    if (FireOut) FireOut->Stop();
}
