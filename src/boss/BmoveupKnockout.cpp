#include "boss/BmoveupKnockout.h"

#include <string_view>

#include "boss/Bmoveup.h"
#include "boss/BossNames.h"
#include "boss/CHealth.h"
#include "boss/Enemy_Boss.h"
#include "platform/anim/Animator.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/input/Input.h"
#include "platform/scene/Reflection.h"
#include "player/PlayerController.h"

namespace {

// As long as the flinch the fighter's attack cycle plays when the runner has hit the boss.
constexpr float kFlinchSeconds = 0.3f;

}  // namespace

GOBBLE_REGISTER(BmoveupKnockout) {
    GOBBLE_FIELD(fighter);
    GOBBLE_FIELD(blows);
    GOBBLE_FIELD(armed);
    GOBBLE_FIELD(bar);
    GOBBLE_FIELD(fightScreen);
    GOBBLE_FIELD(flightCamera);
    GOBBLE_FIELD(flightOffset);
    GOBBLE_FIELD(flightDamping);
    GOBBLE_OP(Knockout);
}

void BmoveupKnockout::Awake() {
    Bmoveup* f = fighter.get();
    CHealth* health = bar.get();
    if (!f || !health) return;
    // The runner found the ordinary fight when it was created: its taps, its stop and its fight-screen
    // calls go to this one instead.
    if (PlayerController* runner = f->player ? f->player->GetComponent<PlayerController>() : nullptr) {
        runner->Boss = engine::Ref(&health->gameObject());
        runner->castlHealth = engine::Ref(health);
    }
    // The runner stops counting taps while the ordinary boss is dead, and the ordinary fight, which
    // clears that at its start-up, does not start in this level.
    Enemy_Boss::isdead(world()) = false;
}

void BmoveupKnockout::Update() {
    Bmoveup* f = fighter.get();
    if (!f || Bmoveup::isdead(world())) return;
    if (!armed) {
        if (!fightScreen || !fightScreen->activeInHierarchy()) return;
        armed = true;
        f->SpdUp = true;
    }
    if (bar) {
        // The bar raises the ordinary boss's flag when it runs out, whichever fight it belongs to.
        if (Enemy_Boss::isdead(world())) Knockout();
        return;
    }
    for (const engine::Touch& t : engine::Input::Of(world()).touches()) {
        if (t.phase != engine::TouchPhase::Began) continue;
        StartSequence(Flinch());
        if (++landed_ >= blows) {
            Knockout();
            return;
        }
    }
}

engine::Sequence BmoveupKnockout::Flinch() {
    if (Bmoveup* f = fighter.get(); f && f->Banim) f->Banim->SetBool(BossAnim::kHitReact, true);
    co_await engine::WaitSeconds{kFlinchSeconds};
    if (Bmoveup* f = fighter.get(); f && f->Banim) f->Banim->SetBool(BossAnim::kHitReact, false);
}

void BmoveupKnockout::Knockout() {
    Bmoveup* f = fighter.get();
    if (!f || Bmoveup::isdead(world())) return;
    f->SpdUp = false;
    if (engine::VirtualCamera* cam = flightCamera.get()) {
        cam->followStage.followOffset = flightOffset;
        cam->followStage.bindingMode = engine::FollowBinding::WorldSpace;
        cam->followStage.damping = flightDamping;
    }
    f->Death();
    Bmoveup::isdead(world()) = true;
}
