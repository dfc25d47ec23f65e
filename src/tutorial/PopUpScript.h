// The game scene's popups by name: each show operation asks the popup library for the popup its name
// field holds and opens it with its animation; TerminatePopUp closes the one shown last.
#pragma once

#include <string>

#include "platform/core/World.h"
#include "platform/services/Popup.h"

class PopUpScript : public engine::Component {
public:
    // Popup names; the scene data may replace any of them.
    std::string colorDoorTut = "colorDoorTut";
    std::string fireDespenserTut = "fireDespenserTut";
    std::string multipleColorDoorTut = "multipleColorDoorTut";
    std::string crushersTut = "CrushersTut";
    std::string musicTilesTut = "MusicTilesTut";
    std::string selectedFruit = "SelectedFruit";
    std::string jumpTut = "JumpTut";
    std::string soldierTut = "SoldierTut";
    std::string pathClearTut = "PathClearTut";
    std::string barrelMoveTut = "BarrelMoveTut";
    std::string pausePopUp = "Pause";
    std::string refillPopUp = "RefillHealth";
    std::string getNewGun = "GetNewGun";
    std::string welcome = "Welcome";
    std::string tutorial = "Tutorial";
    std::string Quit = "QuitGame";
    std::string health = "Health";
    std::string introVideo = "IntroVideo";
    std::string batteryPopup = "BatteryLife";

    // The popup obtained by the last show operation; empty when the library had none of that name.
    engine::Ref<engine::Popup> m_popup;

    void ColorDoorTut() { ShowPopup(colorDoorTut); }
    void FireDespenserTut() { ShowPopup(fireDespenserTut); }
    void MultipleColorDoorTut() { ShowPopup(multipleColorDoorTut); }
    void CrushersTut() { ShowPopup(crushersTut); }
    void MusicTilesTut() { ShowPopup(musicTilesTut); }
    void SelectedFruitTut() { ShowPopup(selectedFruit); }
    void JumpTut() { ShowPopup(jumpTut); }
    void SoldierTut() { ShowPopup(soldierTut); }
    void PathClearTut() { ShowPopup(pathClearTut); }
    void BarrelMoveTut() { ShowPopup(barrelMoveTut); }
    void PauseShowPopup() { ShowPopup(pausePopUp); }
    void RefillHealthShowPopup() { ShowPopup(refillPopUp); }
    void DialoguePopUp() { ShowPopup(getNewGun); }
    void Welcome() { ShowPopup(welcome); }
    void ControlsTutorial() { ShowPopup(tutorial); }
    void CloseGame() { ShowPopup(Quit); }
    void HealthShowPopup() { ShowPopup(health); }
    void IntroVideo() { ShowPopup(introVideo); }
    void BatteryLifePopUp() { ShowPopup(batteryPopup); }

    // Closes the popup shown last, with its animation.
    void TerminatePopUp();

private:
    void ShowPopup(const std::string& name);
};
