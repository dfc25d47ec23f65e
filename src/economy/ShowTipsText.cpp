/*
 * Show opens the panel and restarts a timer that Update advances frame by frame until it hides the
 * panel and empties the label.
 */
#include "economy/ShowTipsText.h"

#include "platform/core/GameObject.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Text.h"

GOBBLE_REGISTER(ShowTipsText) {
    GOBBLE_FIELD(TipsText);
    GOBBLE_FIELD(text);
}

void ShowTipsText::Awake() {
    engine::Ref<ShowTipsText>& registered = instance(world());
    // A label of a reloaded scene takes over only once the previous one is gone.
    if (registered.get() == nullptr) registered = engine::Ref(this);
}

void ShowTipsText::Show(std::string str, float time) {
    if (engine::GameObject* panel = TipsText.get()) panel->SetActive(true);
    timer = 0;
    showTime = time;
    if (engine::Text* label = text.get()) label->text = std::move(str);
}

void ShowTipsText::Update() {
    // The check precedes the addition, so the panel closes one Update after the sum reaches
    // showTime; with 0 it closes at the next Update.
    if (timer < showTime) {
        timer += world().time().deltaTime;
        return;
    }
    if (engine::GameObject* panel = TipsText.get()) panel->SetActive(false);
    if (engine::Text* label = text.get()) label->text.clear();
}
