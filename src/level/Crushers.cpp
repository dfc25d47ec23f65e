/*
 * Sets the crush bool on a child animator found once, at the first enable; the request comes from
 * the registered operation or from the key polled in each update.
 */
#include "level/Crushers.h"

#include "level/LevelNames.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(Crushers) {
    GOBBLE_OP(CrushWall);
}

void Crushers::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    CrushWall1 = engine::Ref(gameObject().GetComponentInChildren<engine::Animator>());
}

void Crushers::Update() {
    // A developer shortcut that works in every build.
    if (engine::Input::Of(world()).GetKeyDown(engine::KeyCode::Alpha1)) CrushWall();
}

void Crushers::CrushWall() {
    // Nothing here clears the bool, so calling again leaves it true.
    if (CrushWall1) CrushWall1->SetBool(LevelAnim::kCrushWall1, true);
}
