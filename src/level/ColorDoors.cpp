/*
 * Sets the three colour triggers when an object with the player's tag enters, or one at a time
 * through the registered operations. Both ways go through one helper that also plays the puzzle
 * button sound, on the animator found at the first enable.
 */
#include "level/ColorDoors.h"

#include "audio/AudioManager_New.h"
#include "level/LevelNames.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(ColorDoors) {
    GOBBLE_OP(GreenDoor);
    GOBBLE_OP(RedDoor);
    GOBBLE_OP(YellowDoor);
}

namespace {
// Door and audio are checked separately, so a door without an animator still makes its sound.
void OpenWith(engine::World& world, engine::Animator* door, std::string_view trigger) {
    if (door) door->SetTrigger(trigger);
    if (AudioManager_New* audio = AudioManager_New::instance(world).get()) audio->PuzzleButton();
}
}  // namespace

void ColorDoors::Awake() {
    // A door that wakes while the slot is filled leaves the earlier one in place.
    if (!instance(world())) instance(world()) = engine::Ref<ColorDoors>(this);
}

void ColorDoors::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    engine::Animator* door = gameObject().GetComponentInParent<engine::Animator>();
    DoorOpenGreen = engine::Ref(door);
    DoorOpenRed = engine::Ref(door);
    DoorOpenYellow = engine::Ref(door);
}

void ColorDoors::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(LevelTags::kPlayer)) return;
    // One entry therefore asks for the button sound three times.
    GreenDoor();
    RedDoor();
    YellowDoor();
}

void ColorDoors::GreenDoor() {
    OpenWith(world(), DoorOpenGreen.get(), LevelAnim::kDoorOpenG);
    engine::Log::Error("touched");
}

void ColorDoors::RedDoor() {
    OpenWith(world(), DoorOpenRed.get(), LevelAnim::kDoorOpenR);
}

void ColorDoors::YellowDoor() {
    OpenWith(world(), DoorOpenYellow.get(), LevelAnim::kDoorOpenY);
}
