#include "shop/ExampleMoney.h"

#include <string>

#include "economy/SaveKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Text.h"

GOBBLE_REGISTER(ExampleMoney) {
    GOBBLE_FIELD(money);
    GOBBLE_FIELD(money_text);
}

void ExampleMoney::OnEnable() {
    if (started_) return;
    started_ = true;
    money = world().prefs().GetInt(SaveKeys::kMoney, 0);
}

void ExampleMoney::Update() {
    if (engine::Text* label = money_text.get()) label->text = std::to_string(money);
    engine::Prefs& prefs = world().prefs();
    // An unchanged value is not written again; the saved value ends the frame the same either way.
    if (!prefs.HasKey(SaveKeys::kMoney) || prefs.GetInt(SaveKeys::kMoney) != money)
        prefs.SetInt(SaveKeys::kMoney, money);
}
