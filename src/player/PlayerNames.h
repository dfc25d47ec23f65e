// The names the player runner shares with the scene data: tags it compares and the parameters of the
// character's animator (the contract with its animation controller).
#pragma once

#include <string_view>

namespace PlayerTags {
inline constexpr std::string_view kGround = "Ground";
}  // namespace PlayerTags

namespace PlayerAnim {
inline constexpr std::string_view kStart = "Start";
inline constexpr std::string_view kStartRun = "StartRun";
inline constexpr std::string_view kWalk = "Walk";
inline constexpr std::string_view kStartJump = "StartJump";
inline constexpr std::string_view kInAir = "InAir";
inline constexpr std::string_view kSuperman = "Superman";
inline constexpr std::string_view kWallhit = "wallhit";
inline constexpr std::string_view kStartFight = "StartFight";
inline constexpr std::string_view kShooting = "shooting";
inline constexpr std::string_view kShoot = "shoot";
inline constexpr std::string_view kPunch = "Punch";
inline constexpr std::string_view kShootAction = "ShootAction";
inline constexpr std::string_view kKick = "Kick";
inline constexpr std::string_view kWon = "Won";
inline constexpr std::string_view kHammerHit = "HammerHit";
inline constexpr std::string_view kDeath = "death";
inline constexpr std::string_view kFallDown = "FallDown";
inline constexpr std::string_view kStumbleHit = "stumblehit";
inline constexpr std::string_view kAttackSoldier = "AttackSoldier";
// On the hammer button's animator.
inline constexpr std::string_view kButtonON = "ButtonON";
}  // namespace PlayerAnim
