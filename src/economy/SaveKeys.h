// Every key of the saved game state, written once. Game code reads and writes the preference store
// through these names only, so a key can never drift between the writer and the reader.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace SaveKeys {

// Progress and economy.
inline constexpr std::string_view kCoins = "Coins";
inline constexpr std::string_view kLevel = "Level";  // ordinary levels won; the level played is Level + 1
inline constexpr std::string_view kKeys = "Keys";
inline constexpr std::string_view kBonusLevelCount = "BonusLevelCount";
inline constexpr std::string_view kRestart = "Restart";
inline constexpr std::string_view kRestartedLvl = "restartedlvl";
inline constexpr std::string_view kRestartedThm = "restartedthm";
inline constexpr std::string_view kLCurretNumber = "LCurretNumber";
inline constexpr std::string_view kDressGiver = "DressGiver";
// The dress or shorts the last level-end unlock gave, by its shop name, until the next menu has said so.
inline constexpr std::string_view kUnlockNotice = "UnlockNotice";

// Cosmetics.
inline constexpr std::string_view kHat = "HAT";
inline constexpr std::string_view kActivatedGame = "ActivatedGame";
inline constexpr std::string_view kKick = "KICK";
inline constexpr std::string_view kActivatedGame1 = "ActivatedGame1";
inline constexpr std::string_view kVictory = "VICTORY";
inline constexpr std::string_view kActivatedGame2 = "ActivatedGame2";
inline constexpr std::string_view kDressMat = "Dress_mat";
inline constexpr std::string_view kActivatedGame3 = "ActivatedGame3";
inline constexpr std::string_view kShortMat = "Short_mat";
inline constexpr std::string_view kActivatedGame4 = "ActivatedGame4";
inline constexpr std::string_view kLastTxt1 = "Last_Txt1";
inline constexpr std::string_view kLastTxt2 = "Last_Txt2";
inline constexpr std::string_view kHatPrefix = "Hat";
inline constexpr std::string_view kHatUnlockedPrefix = "HatUnlocked";
inline constexpr std::string_view kDressUnlockedPrefix = "DressUnlocked";
inline constexpr std::string_view kShortUnlockedPrefix = "ShortUnlocked";

// Settings.
inline constexpr std::string_view kPlayOnce = "PlayOnce";
inline constexpr std::string_view kBGMVal = "BGMVal";  // float
inline constexpr std::string_view kAudVal = "audVal";  // float
inline constexpr std::string_view kMusic = "Music";
inline constexpr std::string_view kSFX = "SFX";
inline constexpr std::string_view kVib = "Vib";
inline constexpr std::string_view kVibrator = "Vibrator";  // 0 = vibration on, 1 = off
inline constexpr std::string_view kNoAds = "NoAds";

// Tutorials, SDK and the item store.
inline constexpr std::string_view kDialogueAlreadyShownPrefix = "DialogueAlreadyShown";  // 1 ... 10
inline constexpr std::string_view kLogo = "Logo";
inline constexpr std::string_view kMoney = "money";
inline constexpr std::string_view kActiveItem = "active_item";

// Three keys open the chest screen. Keys stop there: a key picked up at three pays nothing more, and a
// save holding more than three reads as three.
inline constexpr int32_t kChestKeys = 3;
inline int32_t HeldKeys(int32_t saved) {
    return std::min(saved, kChestKeys);
}

// A composite key: the prefix followed by the index in decimal, no leading zeros ("HatUnlocked" + 3).
inline std::string Indexed(std::string_view prefix, int32_t index) {
    return std::string(prefix) + std::to_string(index);
}

}  // namespace SaveKeys
