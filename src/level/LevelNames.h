// The tag the level obstacles react to and the animator parameters they set: scene-data strings, matched
// exactly. The puzzles' tile and button tags are the player's contact tags.
// Written by tools/make_names.py from data/names.json: edit the names there.
#pragma once

#include <string_view>

namespace LevelTags {
inline constexpr std::string_view kPlayer = "Player";
// The red tiles and the red dancing buttons, which the puzzles look up; the runner's contacts name them too.
inline constexpr std::string_view kDancingButtonsRed = "DancingButtonsRed";
inline constexpr std::string_view kRed = "Red";
}  // namespace LevelTags

namespace LevelAnim {
inline constexpr std::string_view kPushWall = "PushWall";
inline constexpr std::string_view kDoorOpenG = "Door_OpenG";
inline constexpr std::string_view kDoorOpenR = "Door_OpenR";
inline constexpr std::string_view kDoorOpenY = "Door_OpenY";
inline constexpr std::string_view kCloseGate = "CloseGate";
inline constexpr std::string_view kCrushWall1 = "CrushWall1";
inline constexpr std::string_view kBarrelMove = "BarrelMove";
inline constexpr std::string_view kMoveRight = "moveright";
inline constexpr std::string_view kSwordHit = "SwordHit";
inline constexpr std::string_view kDeath = "death";
inline constexpr std::string_view kTest = "Test";
}  // namespace LevelAnim
