// The shipped game scene as a returning player meets a given level: every tutorial already seen, and the
// bonus level a chosen number of levels away; and a way to skip a layout's run to its last stretch.
#pragma once

#include <optional>
#include <string>

#include "content/LayoutRoutes.h"
#include "economy/SaveKeys.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/path/SplinePath.h"
#include "platform/prefs/Prefs.h"
#include "player/PathFollower.h"
#include "tutorial/TutorialsSeen.h"

namespace game_test {

// World z where the layouts end and the scene's ending area begins, as the layouts were written.
inline float LayoutEndZ() { return layout_test::ShippedRoutes().layoutEnd; }

// The load's error, if any, as World::LoadSceneNow gives it.
inline engine::Status LoadGameAtLevel(engine::World& world, int level, int bonusLevelCount) {
    tutorial_test::MarkTutorialsSeen(world.prefs());
    world.prefs().SetInt(SaveKeys::kLevel, level - 1);
    world.prefs().SetInt(SaveKeys::kBonusLevelCount, bonusLevelCount);
    return world.LoadSceneNow("game");
}

// Moves the follower on to the point of its path nearest world z `z`, at the x it runs at now.
inline void SkipRunTo(PathFollower& follower, float z) {
    const engine::Vec3 at = follower.transform().position();
    follower.distanceTravelled = follower.path->ClosestDistanceAlongPath(engine::Vec3(at.x, 0, z));
}

}  // namespace game_test
