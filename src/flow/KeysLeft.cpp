/*
 * Copies the screen manager's key count into the label at each refresh, leaving the text alone if
 * either is missing.
 */
#include "flow/KeysLeft.h"

#include <string>

#include "flow/ScoreUI.h"
#include "platform/core/World.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Text.h"

GOBBLE_REGISTER(KeysLeft) {
    GOBBLE_FIELD(label);
}

void KeysLeft::Refresh() {
    engine::Text* t = label.get();
    ScoreUI* ui = ScoreUI::instance(world()).get();
    if (t && ui) t->text = std::to_string(ui->Keys);
}
