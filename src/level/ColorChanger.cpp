/*
 * Counts tile steps through the shared puzzle counter and sets the gate's closing bool each time
 * the count completes; the tiles gathered on the first enable matter only by their number, which
 * caps the count.
 */
#include "level/ColorChanger.h"

#include "level/LevelNames.h"
#include "level/PuzzleCount.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(ColorChanger) {
    GOBBLE_FIELD(ID);
    GOBBLE_OP(CountTiles);
}

void ColorChanger::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    GateClose = engine::Ref(gameObject().GetComponent<engine::Animator>());
    Tiles.clear();
    for (engine::GameObject* o : world().FindGameObjectsWithTag(LevelTags::kRed)) Tiles.emplace_back(o);
}

void ColorChanger::CountTiles() {
    // Five tiles are enough: ID 5 still passes 5 <= 5 and becomes 6, while four leave it stuck at
    // 5.
    if (!CountPuzzleStep(ID, Tiles.size(), kStepsToClose)) return;
    if (GateClose) GateClose->SetBool(LevelAnim::kCloseGate, true);
    engine::Log::Info("SDAD");
}
