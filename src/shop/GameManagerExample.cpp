/*
 * Swaps the store panel with the button that opens it, and shows the one child object whose index
 * is the saved active item. The saved number is read at the first enable and again whenever the
 * store closes.
 */
#include "shop/GameManagerExample.h"

#include "economy/SaveKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"

GOBBLE_REGISTER(GameManagerExample) {
    GOBBLE_FIELD(storePanel);
    GOBBLE_FIELD(showPanelBtn);
    GOBBLE_FIELD(myChildren);
    GOBBLE_FIELD(active_item);
    GOBBLE_OP(ShowButton);
    GOBBLE_OP(BackButton);
}

void GameManagerExample::OnEnable() {
    if (started_) return;
    started_ = true;
    ShowActiveItem();
}

void GameManagerExample::ShowButton() {
    if (engine::GameObject* p = storePanel.get()) p->SetActive(true);
    if (engine::Button* b = showPanelBtn.get()) b->gameObject().SetActive(false);
}

void GameManagerExample::BackButton() {
    if (engine::GameObject* p = storePanel.get()) p->SetActive(false);
    if (engine::Button* b = showPanelBtn.get()) b->gameObject().SetActive(true);
    // Reading the number again here lets a choice saved while the panel was open take effect on
    // closing.
    ShowActiveItem();
}

void GameManagerExample::ShowActiveItem() {
    active_item = world().prefs().GetInt(SaveKeys::kActiveItem, 0);
    // A stale item number shows none of the items.
    for (size_t i = 0; i < myChildren.size(); ++i) {
        if (engine::GameObject* c = myChildren[i].get())
            c->SetActive(active_item >= 0 && i == static_cast<size_t>(active_item));
    }
}
