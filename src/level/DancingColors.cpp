/*
 * Counts button presses through the shared puzzle counter and, when the count completes, sets the
 * door's bool and plays the button sound; the buttons found at the first enable serve only as the
 * count's cap.
 */
#include "level/DancingColors.h"

#include "audio/AudioManager_New.h"
#include "level/LevelNames.h"
#include "level/PuzzleCount.h"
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
    DoorOpenGreen = engine::Ref(gameObject().GetComponent<engine::Animator>());
    Buttons.clear();
    for (engine::GameObject* o : world().FindGameObjectsWithTag(LevelTags::kDancingButtonsRed)) {
        Buttons.emplace_back(o);
    }
}

void DancingColors::CountButtons() {
    // Two buttons are enough: ID 2 passes 2 <= 2, becomes 3 and restarts at 0; with one button it
    // sticks at 2.
    if (!CountPuzzleStep(ID, Buttons.size(), kPressesToOpen)) return;
    if (DoorOpenGreen) DoorOpenGreen->SetBool(LevelAnim::kDoorOpenG, true);
    if (AudioManager_New* audio = AudioManager_New::instance(world()).get()) audio->PuzzleButton();
    engine::Log::Info("Error");
}
