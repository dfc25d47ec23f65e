/*
 * Shows a tutorial popup once and freezes the game while it is up. A trigger finds its row in
 * kTable by the zone's tag, and the named operations pick a row by position; both go through
 * ShowOnce, which checks and sets the saved flag. The freeze lasts until ResumeGame is called.
 */
#include "tutorial/Tutorials.h"

#include <string>

#include "economy/Keystash2.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"

// Row order matters, since the operations below index it by number. The flag strings are keys in
// players' saves, so changing one makes its tutorial show again. Keep the array size equal to the
// rows: a spare element would have an empty tag and a null show pointer.
const std::array<Tutorials::Entry, 10> Tutorials::kTable{{
    {"ColorDoorTut", "DialogueAlreadyShown1", &PopUpScript::ColorDoorTut},
    {"DoorTut", "DialogueAlreadyShown2", &PopUpScript::FireDespenserTut},
    {"MCDoor", "DialogueAlreadyShown3", &PopUpScript::MultipleColorDoorTut},
    {"SelectedFruitTut", "DialogueAlreadyShown4", &PopUpScript::SelectedFruitTut},
    {"CrushersTut", "DialogueAlreadyShown5", &PopUpScript::CrushersTut},
    {"MusicTilesTut", "DialogueAlreadyShown6", &PopUpScript::MusicTilesTut},
    {"JumpTut", "DialogueAlreadyShown7", &PopUpScript::JumpTut},
    {"SoldierTut", "DialogueAlreadyShown8", &PopUpScript::SoldierTut},
    {"PathClearTut", "DialogueAlreadyShown9", &PopUpScript::PathClearTut},
    {"BarrelMoveTut", "DialogueAlreadyShown10", &PopUpScript::BarrelMoveTut},
}};

// Walks the same table as the zones, so a tutorial added there is covered without a change here.
void Tutorials::MarkAllSeen(engine::Prefs& prefs) {
    for (const Entry& entry : kTable) Keystash2::SetBool(prefs, entry.savedFlag, true);
}

GOBBLE_REGISTER(Tutorials) {
    GOBBLE_FIELD(popup);
    GOBBLE_OP(ColorDoorTut);
    GOBBLE_OP(FireDispenserTut);
    GOBBLE_OP(MultipleColorDoorTut);
    GOBBLE_OP(SelectedFruitTut);
    GOBBLE_OP(CrushersTut);
    GOBBLE_OP(MusicTilesTut);
    GOBBLE_OP(JumpTut);
    GOBBLE_OP(SoldierTut);
    GOBBLE_OP(PathClearTut);
    GOBBLE_OP(BarrelMoveTut);
    GOBBLE_OP(ResumeGame);
}

// This and the nine operations after it skip the tag and name their row directly, so a row moved
// in kTable needs its index changed here too.
void Tutorials::ColorDoorTut() {
    ShowOnce(kTable[0]);
}
// Row 1 has the tag "DoorTut", though its popup operation is FireDespenserTut.
void Tutorials::FireDispenserTut() {
    ShowOnce(kTable[1]);
}
void Tutorials::MultipleColorDoorTut() {
    ShowOnce(kTable[2]);
}
void Tutorials::SelectedFruitTut() {
    ShowOnce(kTable[3]);
}
void Tutorials::CrushersTut() {
    ShowOnce(kTable[4]);
}
void Tutorials::MusicTilesTut() {
    ShowOnce(kTable[5]);
}
void Tutorials::JumpTut() {
    ShowOnce(kTable[6]);
}
void Tutorials::SoldierTut() {
    ShowOnce(kTable[7]);
}
void Tutorials::PathClearTut() {
    ShowOnce(kTable[8]);
}
void Tutorials::BarrelMoveTut() {
    ShowOnce(kTable[9]);
}

void Tutorials::ResumeGame() {
    // Sets normal speed outright; a different time scale from before the freeze is not restored.
    world().time().timeScale = 1;
}

void Tutorials::OnTriggerEnter(engine::Collider&) {
    // The zone's own tag picks the tutorial; whatever entered is not looked at.
    const std::string& tag = gameObject().tag;
    // The match is exact, including case, and stops at the first row that fits.
    for (const Entry& entry : kTable) {
        if (tag == entry.tag) {
            ShowOnce(entry);
            return;
        }
    }
    // An unknown tag shows nothing and leaves the game running; FirstWarning decides whether this
    // entry is reported.
    if (world().FirstWarning(gameObject(), "Tutorials.tag")) {
        engine::Log::Warning("Tutorials on \"" + gameObject().name + "\": tag \"" + tag +
                             "\" names no tutorial");
    }
}

void Tutorials::ShowOnce(const Entry& entry) {
    engine::Prefs& prefs = world().prefs();
    // Leaves before the freeze, so crossing a zone already seen does not interrupt the run.
    if (Keystash2::GetBool(prefs, entry.savedFlag)) {
        engine::Log::Info("Seen");
        return;
    }
    // Stored before the popup shows, so a tutorial whose popup is missing still counts as seen.
    Keystash2::SetBool(prefs, entry.savedFlag, true);
    // A zone built from a layout template has no reference into the scene: it asks the scene's host.
    PopUpScript* p = popup.get();
    if (!p) p = world().FindObjectOfType<PopUpScript>();
    // The row holds a pointer to a PopUpScript method, so the host found above is the object it is
    // called on.
    if (p) (p->*entry.show)();
    // ResumeGame is the counterpart that sets this back to 1.
    world().time().timeScale = 0;
}
