#include "level/FireFlames.h"

#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER_BASE(FireFlames) {
    GOBBLE_FIELD(FireOut);
    GOBBLE_FIELD(m_Collider);
}

void FireFlames::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    SetUp();
}

void FireFlames::Start() {
    // Flames below this object are enabled after it: they ignore a start before that and may start
    // themselves then.
    if (!switched_) SetUp();
}

void FireFlames::Burn(bool on) {
    if (!FireOut) return;
    if (on) {
        FireOut->Play();
    } else {
        FireOut->Stop();
    }
}

void FireFlames::Arm(bool deadly) {
    if (m_Collider) m_Collider->SetEnabled(deadly);
}
