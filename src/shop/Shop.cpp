/*
 * Remembers where the row stood when first enabled and relabels the buttons of a bought item.
 */
#include "shop/Shop.h"

#include <string>

#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

GOBBLE_REGISTER(Shop) {
    GOBBLE_FIELD(buttons);
    GOBBLE_FIELD(percentThreshold);
    GOBBLE_FIELD(easing);
    GOBBLE_OP(ChageTxt);
}

void Shop::OnEnable() {
    // Later enables keep the first position, even if the row has moved since.
    if (started_) return;
    started_ = true;
    Location = transform().position();
}

void Shop::ChageTxt(int32_t mat) {
    const std::string name = std::to_string(mat);
    for (const engine::Ref<engine::Button>& ref : buttons) {
        engine::Button* b = ref.get();
        // The match is on the whole name: 3 finds "3" but not "03" or "13".
        if (!b || b->gameObject().name != name) continue;
        if (engine::Text* label = b->gameObject().GetComponentInChildren<engine::Text>(true))
            label->text = kBoughtText;
    }
}
