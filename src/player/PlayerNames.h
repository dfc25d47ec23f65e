// The names the player runner shares with the scene data: tags it compares and the parameters of the
// character's animator (the contract with its animation controller).
// Written by tools/make_names.py from data/names.json: edit the names there.
#pragma once

#include <string_view>

namespace PlayerTags {
// JumpAnimation compares the object under the player with this tag; a surface tagged otherwise
// ends that sequence before the in-air pose.
inline constexpr std::string_view kGround = "Ground";
inline constexpr std::string_view kUntagged = "Untagged";
inline constexpr std::string_view kGoat = "Goat";
// Camera and route volumes.
inline constexpr std::string_view kCamChange = "CamChange";
inline constexpr std::string_view kCamChangeBoss = "CamChangeBoss";
inline constexpr std::string_view kCamChangeWall = "CamChangeWall";
inline constexpr std::string_view kGunChange = "GunChange";
inline constexpr std::string_view kCamChangeBonus = "CamChangeBonus";
inline constexpr std::string_view kCamLeft = "CamLeft";
inline constexpr std::string_view kCamRight = "CamRight";
inline constexpr std::string_view kCamNorm = "CamNorm";
// Pick-ups, volumes and level objects met by trigger.
inline constexpr std::string_view kWalk = "Walk";
// Not the same tag as kObstracle below: the strings differ by one letter, and one is met by
// trigger, the other by collision.
inline constexpr std::string_view kObstacle = "Obstacle";
inline constexpr std::string_view kColorDoor = "ColorDoor";
inline constexpr std::string_view kKey = "key";
inline constexpr std::string_view kHintArrow = "HintArrow";
inline constexpr std::string_view kTransEnd = "Trans_End";
inline constexpr std::string_view kObstacleOpenTrigger = "ObstacleOpenTrigger";
inline constexpr std::string_view kDoor = "Door";
inline constexpr std::string_view kTarget = "Target";
inline constexpr std::string_view kSwordSoldier = "SwordSoldier";
// Starts in lower case, unlike kSwordSoldier. The capitals are part of the value, so a tag in the
// scene data has to be spelled exactly like this.
inline constexpr std::string_view kSoldier = "soldier";
inline constexpr std::string_view kDancingButtonsRed = "DancingButtonsRed";
inline constexpr std::string_view kDancingButtonsGreen = "DancingButtonsGreen";
inline constexpr std::string_view kDancingButtonsYellow = "DancingButtonsYellow";
inline constexpr std::string_view kRed = "Red";
inline constexpr std::string_view kGreen = "Green";
// The tag has a capital W, while the animator parameter PlayerAnim::kWallhit has none; the
// constants share a name but not a value.
inline constexpr std::string_view kWallhit = "Wallhit";
inline constexpr std::string_view kWall = "wall";
inline constexpr std::string_view kJump = "jump";
inline constexpr std::string_view kCrusher = "Crusher";
inline constexpr std::string_view kCoin = "coin";
// Met by collision.
inline constexpr std::string_view kTarget2 = "Target2";
inline constexpr std::string_view kHammer = "Hammer";
inline constexpr std::string_view kHole = "Hole";
inline constexpr std::string_view kObstracle = "Obstracle";
inline constexpr std::string_view kMovingBlades = "MovingBlades";
}  // namespace PlayerTags

// The game's named physics layers and the numbers they sit on; the wall pieces test the player's layer by
// its number.
namespace PlayerLayers {
// Each name pairs with a number below, and the two have to change together.
inline constexpr std::string_view kCollectables = "Collectables";
inline constexpr std::string_view kFruitsColor = "FruitsColor";
inline constexpr std::string_view kBoss = "Boss";
inline constexpr std::string_view kWallBreaker = "WallBreaker";
inline constexpr int kCollectablesLayer = 9;
inline constexpr int kFruitsColorLayer = 10;
inline constexpr int kBossLayer = 11;
// The numbers are not consecutive: 12 is skipped after kBossLayer.
inline constexpr int kWallBreakerLayer = 13;
}  // namespace PlayerLayers

namespace PlayerAnim {
inline constexpr std::string_view kStart = "Start";
inline constexpr std::string_view kStartRun = "StartRun";
inline constexpr std::string_view kWalk = "Walk";
// JumpAnimation lowers this together with kInAir, one second after it raises kInAir.
inline constexpr std::string_view kStartJump = "StartJump";
inline constexpr std::string_view kInAir = "InAir";
inline constexpr std::string_view kSuperman = "Superman";
inline constexpr std::string_view kWallhit = "wallhit";
inline constexpr std::string_view kStartFight = "StartFight";
// Raised for an ordinary shot; Shoot raises kShoot instead when the boss bar is below 7.
inline constexpr std::string_view kShooting = "shooting";
inline constexpr std::string_view kShoot = "shoot";
// Damage holds this for 0.1 seconds per normal blow, along with kShootAction while the gun is
// firing.
inline constexpr std::string_view kPunch = "Punch";
inline constexpr std::string_view kShootAction = "ShootAction";
// Same text as PlayerCustomization::kKickSlot, but that one names a clip slot; changing either
// constant does not change the other.
inline constexpr std::string_view kKick = "Kick";
// Fired with SetTrigger, unlike the bools the sequences raise, so they do not lower it afterwards.
inline constexpr std::string_view kWon = "Won";
inline constexpr std::string_view kHammerHit = "HammerHit";
// Raised by the death sequences and lowered by RespwanDead and KilltheBoss; another way back into
// play has to lower it too.
inline constexpr std::string_view kDeath = "death";
// HoleTrap raises this in place of kDeath, which is why RespwanDead lowers both.
inline constexpr std::string_view kFallDown = "FallDown";
inline constexpr std::string_view kStumbleHit = "stumblehit";
inline constexpr std::string_view kAttackSoldier = "AttackSoldier";
// On the hammer button's animator.
inline constexpr std::string_view kButtonON = "ButtonON";
}  // namespace PlayerAnim
