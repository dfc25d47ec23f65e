/*
 * Opens popups by name and remembers the latest one so that it can be closed. The show operations
 * in the header differ just in the name field they pass to ShowPopup, and TerminatePopUp acts on
 * whatever that call left in m_popup.
 */
#include "tutorial/PopUpScript.h"

#include "platform/scene/Reflection.h"
#include "platform/services/PopupLibrary.h"

GOBBLE_REGISTER(PopUpScript) {
    GOBBLE_FIELD(colorDoorTut);
    GOBBLE_FIELD(fireDespenserTut);
    GOBBLE_FIELD(multipleColorDoorTut);
    GOBBLE_FIELD(crushersTut);
    GOBBLE_FIELD(musicTilesTut);
    GOBBLE_FIELD(selectedFruit);
    GOBBLE_FIELD(jumpTut);
    GOBBLE_FIELD(soldierTut);
    GOBBLE_FIELD(pathClearTut);
    GOBBLE_FIELD(barrelMoveTut);
    GOBBLE_FIELD(pausePopUp);
    GOBBLE_FIELD(refillPopUp);
    GOBBLE_FIELD(getNewGun);
    GOBBLE_FIELD(welcome);
    GOBBLE_FIELD(tutorial);
    GOBBLE_FIELD(Quit);
    GOBBLE_FIELD(health);
    GOBBLE_FIELD(introVideo);
    GOBBLE_FIELD(batteryPopup);
    // Operation names need not match the popup they open: DialoguePopUp uses getNewGun and
    // CloseGame uses Quit, which opens a popup and does not itself end the game.
    GOBBLE_OP(ColorDoorTut);
    GOBBLE_OP(FireDespenserTut);
    GOBBLE_OP(MultipleColorDoorTut);
    GOBBLE_OP(CrushersTut);
    GOBBLE_OP(MusicTilesTut);
    GOBBLE_OP(SelectedFruitTut);
    GOBBLE_OP(JumpTut);
    GOBBLE_OP(SoldierTut);
    GOBBLE_OP(PathClearTut);
    GOBBLE_OP(BarrelMoveTut);
    GOBBLE_OP(PauseShowPopup);
    GOBBLE_OP(RefillHealthShowPopup);
    GOBBLE_OP(DialoguePopUp);
    GOBBLE_OP(Welcome);
    GOBBLE_OP(ControlsTutorial);
    GOBBLE_OP(CloseGame);
    GOBBLE_OP(HealthShowPopup);
    GOBBLE_OP(IntroVideo);
    GOBBLE_OP(BatteryLifePopUp);
    GOBBLE_OP(TerminatePopUp);
}

void PopUpScript::ShowPopup(const std::string& name) {
    // Assigned even when the library finds nothing, which empties the reference; a later
    // TerminatePopUp then does nothing instead of hiding an older popup. An earlier popup is not
    // hidden here, and after this line it can no longer be closed through m_popup.
    m_popup = engine::Ref(engine::PopupLibrary::Of(world()).Get(name));
    if (engine::Popup* p = m_popup.get()) p->Show();
}

void PopUpScript::TerminatePopUp() {
    if (engine::Popup* p = m_popup.get()) p->Hide();
}
