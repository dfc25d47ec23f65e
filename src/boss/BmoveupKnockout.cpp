#include "boss/BmoveupKnockout.h"

#include "boss/Bmoveup.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(BmoveupKnockout) {
    GOBBLE_FIELD(fighter);
    GOBBLE_FIELD(blows);
    GOBBLE_FIELD(armed);
    GOBBLE_OP(Knockout);
}

void BmoveupKnockout::Update() {
    Bmoveup* f = fighter.get();
    if (!armed || !f || Bmoveup::isdead(world())) return;
    for (const engine::Touch& t : engine::Input::Of(world()).touches()) {
        if (t.phase != engine::TouchPhase::Began) continue;
        if (engine::Animator* a = f->Banim.get()) a->SetBool("HitReact", true);
        if (++landed_ >= blows) {
            Knockout();
            return;
        }
    }
}

void BmoveupKnockout::Knockout() {
    Bmoveup* f = fighter.get();
    if (!f || Bmoveup::isdead(world())) return;
    f->SpdUp = false;
    f->Death();
    Bmoveup::isdead(world()) = true;
}
