/*
 * Drives four animator-based obstacles in the same way: the first enable looks up an animator, and
 * a registered operation later sets a bool on it. The two puzzles put a count in front of that,
 * limited by the number of tagged objects collected on first enable, so their operations act only
 * when the count reaches its target.
 */
#include "level/Puzzles.h"

#include "audio/AudioManager_New.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(ColorChanger) {
    GOBBLE_FIELD(ID);
    GOBBLE_OP(CountTiles);
}

GOBBLE_REGISTER(DancingColors) {
    GOBBLE_FIELD(ID);
    GOBBLE_OP(CountButtons);
}

GOBBLE_REGISTER(Crushers) {
    GOBBLE_OP(CrushWall);
}

GOBBLE_REGISTER(BarrelScript) {
    GOBBLE_OP(BarrelMove);
}

namespace {
std::vector<engine::Ref<engine::GameObject>> TaggedObjects(engine::World& world, std::string_view tag) {
    std::vector<engine::Ref<engine::GameObject>> out;
    for (engine::GameObject* o : world.FindGameObjectsWithTag(tag)) out.emplace_back(o);
    return out;
}
}  // namespace

void ColorChanger::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    GateClose = gameObject().GetComponent<engine::Animator>();
    Tiles = TaggedObjects(world(), "Red");
}

void ColorChanger::CountTiles() {
    // With too few tiles the count sticks one above their number and the gate never closes.
    if (static_cast<size_t>(ID) <= Tiles.size()) ID += 1;
    // Five tiles are the fewest that work: ID 5 passes the test 5 <= 5 and becomes 6. With four,
    // ID stops at 5.
    if (ID == 6) {
        if (GateClose) GateClose->SetBool("CloseGate", true);
        engine::Log::Info("SDAD");
        ID = 0;
    }
}

void DancingColors::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    DoorOpenGreen = gameObject().GetComponent<engine::Animator>();
    Buttons = TaggedObjects(world(), "DancingButtonsRed");
}

void DancingColors::CountButtons() {
    // With one button ID stops at 2. A negative ID converts to a huge size_t, fails the test and
    // stays where it is.
    if (static_cast<size_t>(ID) <= Buttons.size()) ID += 1;
    if (ID == 3) {
        if (DoorOpenGreen) DoorOpenGreen->SetBool("Door_OpenG", true);
        if (AudioManager_New* audio = AudioManager_New::instance(world()).get()) audio->PuzzleButton();
        engine::Log::Info("Error");
        ID = 0;
    }
}

void Crushers::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    CrushWall1 = gameObject().GetComponentInChildren<engine::Animator>();
}

void Crushers::CrushWall() {
    // Nothing here sets the bool back to false, so repeated calls leave it as it is.
    if (CrushWall1) CrushWall1->SetBool("CrushWall1", true);
}

void BarrelScript::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    Barrel = gameObject().GetComponentInChildren<engine::Animator>();
}

void BarrelScript::BarrelMove() {
    if (Barrel) Barrel->SetBool("BarrelMove", true);
}
