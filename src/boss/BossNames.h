// The names the boss fighters share with the scene data and the boss templates: the tags they look up,
// the spawned boss's name and its pivot bone, and the parameters of the boss's animator.
// Written by tools/make_names.py from data/names.json: edit the names there.
#pragma once

#include <string_view>

namespace BossTags {
// The end wall group the camera reset hides.
inline constexpr std::string_view kEndWalls = "EndWalls";
// What the flying ragdoll boss lands on.
inline constexpr std::string_view kEnvironment = "Environment";
}  // namespace BossTags

namespace BossPaths {
// The spawned boss, a child of the fighter, and its hip bone under it.
inline constexpr std::string_view kBossName = "BOSS";
inline constexpr std::string_view kPivot = "Root/Hips";
}  // namespace BossPaths

namespace BossAnim {
inline constexpr std::string_view kDeath = "death";
inline constexpr std::string_view kDragonDeath = "DragonDeath";
inline constexpr std::string_view kStartMidair = "startmidair";
inline constexpr std::string_view kHitReact = "HitReact";
inline constexpr std::string_view kStrike = "strike";
inline constexpr std::string_view kBossKick = "BossKick";
inline constexpr std::string_view kBossWin = "BossWin";
}  // namespace BossAnim
