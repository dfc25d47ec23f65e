#include "level/FireDespencer_ON.h"

#include "level/LevelNames.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(FireDespencer_ON) {
    GOBBLE_FIELD(FireOut);
    GOBBLE_FIELD(m_Collider);
    GOBBLE_OP(FireON);
}

void FireDespencer_ON::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    PutOut();
}

void FireDespencer_ON::Start() {
    // Flames below this object are enabled after it and may have lit themselves then.
    if (!switched_) PutOut();
}

void FireDespencer_ON::PutOut() {
    if (FireOut) FireOut->Stop();
    if (m_Collider) m_Collider->SetEnabled(false);
}

void FireDespencer_ON::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(LevelTags::kPlayer)) return;
    FireON();
    if (m_Collider) m_Collider->SetEnabled(true);
}

void FireDespencer_ON::FireON() {
    switched_ = true;
    if (FireOut) FireOut->Play();
}
