/*
 * Rewrites the title at each enable from the player's wall-run state, the bonus flag and the
 * loader's level number.
 */
#include "flow/ResultTitle.h"

#include "flow/LoadLevel.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"

GOBBLE_REGISTER(ResultTitle) {
    GOBBLE_FIELD(label);
}

std::string ResultTitle::TitleFor(bool wallRun, bool bonus, int32_t level) {
    // The bonus test comes first, so it wins over a wall run.
    if (bonus) return "奖励关  BONUS";
    if (wallRun) {
        const std::string n = std::to_string(level);
        return "关卡 " + n + "  LEVEL " + n;
    }
    return "胜利  VICTORY";
}

void ResultTitle::OnEnable() {
    engine::Text* t = label.get();
    if (!t) return;
    engine::World& w = world();
    PlayerController* player = PlayerController::instance(w).get();
    LoadLevel* loader = LoadLevel::instance(w).get();
    // With no player the title is never the wall-run one.
    t->text = TitleFor(player && player->WallMove, LoadLevel::isBonus(w), loader ? loader->currentlevel : 1);
}
