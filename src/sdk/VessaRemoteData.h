// The advert placement configuration: remote-configuration key names, per-placement switches, periods
// and cursors. Nothing in the game reads or writes it yet; it lives for the run and is never saved.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/World.h"

// Holds one set of advert settings per world, reached through Of, so callers that pass the same
// world share its switches, periods and cursors. The key names are constants, while the other
// values start from the defaults below and change only in memory. Each cursor is paired with a
// period by its setter, and all six setters go through Advance, which decides whether the written
// value is kept. The periods are public and read afresh at every write, so changing one takes
// effect on the next write to its cursor.
class VessaRemoteData {
public:
    static VessaRemoteData& Of(engine::World& world) { return world.Statics<VessaRemoteData>(); }

    // The text is the key, not the constant's name, and the two can differ, as here.
    static constexpr std::string_view Full_Ads = "All_ADS";
    static constexpr std::string_view Inters_Ads = "All_Interstitial";
    static constexpr std::string_view Ad_LevelSelectionToHomeorBack = "Ad_LevelSelectionToHomeorBack";
    static constexpr std::string_view Ad_AfterLevelSelection = "Ad_AfterLevelSelection";
    static constexpr std::string_view Ad_StoreToMainMenu = "Ad_StoreToMainMenu";
    static constexpr std::string_view Ad_PauseToHomeORRestart = "Ad_PauseToHomeORRestart";
    static constexpr std::string_view Ad_LevelFail_Available = "Ad_LevelFail_Available";
    static constexpr std::string_view Ad_LevelWin_Available = "Ad_LevelWin_Available";
    static constexpr std::string_view LevelFail_Counter = "LevelFail_Counter";
    static constexpr std::string_view LevelWin_Counter = "LevelWin_Counter";
    static constexpr std::string_view LevelSelection_Counter = "LevelSelection_Counter";
    static constexpr std::string_view LevelsToHomeorBack_Counter = "LevelsToHomeorBack_Counter";
    static constexpr std::string_view StoreToMainMenu_Counter = "StoreToMainMenu_Counter";
    static constexpr std::string_view PauseToHomeORRestart_Counter = "PauseToHomeORRestart_Counter";
    static constexpr std::string_view Ads_Start_Level = "Ads_Start_Level";

    bool isFullAdsEnabled = true;
    bool isIntAdsEnabled = true;
    bool isAds_LevelSelectionToHomeorBack = true;
    bool isAds_AdAfterLevelSelection = true;
    bool isAds_StoreToMainMenu = true;
    bool isAds_PauseToHomeORRestart = true;
    bool isAds_LevelFail = true;
    bool isAds_LevelWin = true;

    int32_t AdAfterLevelSelectionCounter = 1;
    int32_t LevelSelectionToHomeorBackCounter = 1;
    int32_t StoreToMainMenuCounter = 1;
    int32_t PauseToHomeORRestartCounter = 1;
    // This is the period; the win cursor is reached through l_adsWinCounter, one prefix away.
    int32_t adsWinCounter = 1;
    int32_t adsFailCounter = 1;
    int32_t adsStartlevel = 1;

    // Each cursor takes a written value while it is below its period; at or past it, the cursor starts
    // again at 1 and the written value is dropped.
    int32_t l_LevelSelectionToHomeorBack() const { return _l_LevelSelectionToHomeorBack; }
    void l_LevelSelectionToHomeorBack(int32_t v) {
        Advance(_l_LevelSelectionToHomeorBack, LevelSelectionToHomeorBackCounter, v);
    }
    int32_t l_StoreToMainMenu() const { return _l_StoreToMainMenu; }
    void l_StoreToMainMenu(int32_t v) { Advance(_l_StoreToMainMenu, StoreToMainMenuCounter, v); }
    int32_t l_PauseToHomeORRestart() const { return _l_PauseToHomeORRestart; }
    void l_PauseToHomeORRestart(int32_t v) {
        Advance(_l_PauseToHomeORRestart, PauseToHomeORRestartCounter, v);
    }
    int32_t l_AdAfterLevelSelection() const { return _l_AdAfterLevelSelection; }
    void l_AdAfterLevelSelection(int32_t v) {
        Advance(_l_AdAfterLevelSelection, AdAfterLevelSelectionCounter, v);
    }
    int32_t l_adsWinCounter() const { return _l_adsWinCounter; }
    void l_adsWinCounter(int32_t v) { Advance(_l_adsWinCounter, adsWinCounter, v); }
    int32_t l_adsFailCounter() const { return _l_adsFailCounter; }
    void l_adsFailCounter(int32_t v) { Advance(_l_adsFailCounter, adsFailCounter, v); }

private:
    // The test looks at the old cursor, not at the incoming value. With period 3, writing cursor +
    // 1 each time gives 1, 2, 3, then 1 again. The value is not clamped: at cursor 2 a write of 10
    // is stored as 10, and the next write brings it back to 1. With a period of 0 or less, a
    // cursor at 0 goes to 1 whatever is written.
    static void Advance(int32_t& cursor, int32_t bound, int32_t value) {
        cursor = cursor < bound ? value : 1;
    }
    // Zero means not yet written: a restart goes to 1, so the first round has one step more than
    // later ones.
    int32_t _l_LevelSelectionToHomeorBack = 0;
    int32_t _l_StoreToMainMenu = 0;
    int32_t _l_PauseToHomeORRestart = 0;
    int32_t _l_AdAfterLevelSelection = 0;
    int32_t _l_adsWinCounter = 0;
    int32_t _l_adsFailCounter = 0;
};
