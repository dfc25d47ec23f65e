// A tutorial trigger zone: the first time anything enters it, the tutorial its own tag names shows its
// popup and the game freezes until the popup's close control resumes it. Each tutorial shows once per
// install, remembered by its saved flag.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/World.h"
#include "tutorial/PopUpScript.h"

class Tutorials : public engine::Component {
public:
    struct Entry {
        std::string_view tag;
        std::string_view savedFlag;
        void (PopUpScript::*show)();
    };
    // Zone tags in the order they are matched, each with its saved flag and its popup.
    static const std::array<Entry, 10> kTable;
    // A returning player's save: every tutorial already seen, so none stops a run.
    static void MarkAllSeen(engine::Prefs& prefs);

    // The popup host; when empty, the scene's active one.
    engine::Ref<PopUpScript> popup;

    void ColorDoorTut();
    void FireDispenserTut();
    void MultipleColorDoorTut();
    void SelectedFruitTut();
    void CrushersTut();
    void MusicTilesTut();
    void JumpTut();
    void SoldierTut();
    void PathClearTut();
    void BarrelMoveTut();
    // The popup's close control: the frozen game runs again.
    void ResumeGame();

    void OnTriggerEnter(engine::Collider& other) override;

private:
    void ShowOnce(const Entry& entry);
};
