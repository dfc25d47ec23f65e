#include "level/DancingColors.h"

#include "audio/AudioManager_New.h"
#include "level/LevelNames.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(DancingColors) {
    GOBBLE_FIELD(ID);
    GOBBLE_OP(CountButtons);
}

void DancingColors::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    DoorOpenGreen = gameObject().GetComponent<engine::Animator>();
    Buttons.clear();
    for (engine::GameObject* o : world().FindGameObjectsWithTag(LevelTags::kDancingButtonsRed)) {
        Buttons.emplace_back(o);
    }
}

void DancingColors::CountButtons() {
    // With too few buttons the count sticks one above their number and the door never opens.
    if (ID >= 0 && static_cast<size_t>(ID) <= Buttons.size()) ID += 1;
    if (ID == kPressesToOpen) {
        if (DoorOpenGreen) DoorOpenGreen->SetBool(LevelAnim::kDoorOpenG, true);
        if (AudioManager_New* audio = AudioManager_New::instance(world()).get()) audio->PuzzleButton();
        engine::Log::Info("Error");
        ID = 0;
    }
}
