/*
 * Switches the shop between its five tabs. Each Show method passes the same Contents value to
 * ShowContent, which picks the visible list, and to MarkTab, which picks the highlighted button.
 * Both compare that value with an array position, so the enum and the two arrays must keep the
 * same order.
 */
#include "shop/EnterShop.h"

#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"

GOBBLE_REGISTER(EnterShop) {
    GOBBLE_FIELD(Hat_buttons);
    GOBBLE_FIELD(kick_buttons);
    GOBBLE_FIELD(victory_buttons);
    GOBBLE_FIELD(Dress_buttons);
    GOBBLE_FIELD(Short_buttons);
    GOBBLE_FIELD(Content1);
    GOBBLE_FIELD(Content2);
    GOBBLE_FIELD(Content3);
    GOBBLE_FIELD(Content4);
    GOBBLE_FIELD(Content5);
    GOBBLE_FIELD(HatB);
    GOBBLE_FIELD(KickB);
    GOBBLE_FIELD(VictoryB);
    GOBBLE_FIELD(dressB);
    GOBBLE_FIELD(shortB);
    GOBBLE_FIELD(thisscrollRect);
    GOBBLE_FIELD(Black);
    GOBBLE_FIELD(yellow);
    GOBBLE_OP(Show_Hat);
    GOBBLE_OP(Show_Kick);
    GOBBLE_OP(Show_Victory);
    GOBBLE_OP(Show_Dress);
    GOBBLE_OP(Show_Shorts);
    GOBBLE_OP(ShowContent);
}

// The hat tab opens on the first enable only; later enables leave the tab the player last chose.
void EnterShop::OnEnable() {
    if (started_) return;
    started_ = true;
    Show_Hat();
}

void EnterShop::Show_Hat() {
    ShowContent(Contents::Hat);
    MarkTab(Contents::Hat);
}

void EnterShop::Show_Kick() {
    ShowContent(Contents::Kick);
    MarkTab(Contents::Kick);
}

void EnterShop::Show_Victory() {
    ShowContent(Contents::Victory);
    MarkTab(Contents::Victory);
}

void EnterShop::Show_Dress() {
    ShowContent(Contents::Dress);
    MarkTab(Contents::Dress);
}

void EnterShop::Show_Shorts() {
    ShowContent(Contents::Short);
    MarkTab(Contents::Short);
}

// Changes only the lists, so calling it alone leaves the tab highlight as it was. For
// Contents::Dress, value 3, Content4 becomes active and the other four are switched off.
void EnterShop::ShowContent(Contents content) {
    const engine::Ref<engine::GameObject>* panels[] = {&Content1, &Content2, &Content3, &Content4, &Content5};
    for (int i = 0; i < 5; ++i) {
        if (engine::GameObject* p = panels[i]->get()) p->SetActive(i == static_cast<int>(content));
    }
}

void EnterShop::MarkTab(Contents open) {
    // Pointers to the fields avoid copying the references; their order follows Contents.
    const engine::Ref<engine::Button>* tabs[] = {&HatB, &KickB, &VictoryB, &dressB, &shortB};
    for (int i = 0; i < 5; ++i) {
        engine::Button* tab = tabs[i]->get();
        engine::Image* image = tab ? tab->gameObject().GetComponent<engine::Image>() : nullptr;
        // Every tab is repainted on each call, which clears the previous highlight without
        // remembering which tab had it. A tab without a button or image is skipped.
        if (image) image->sprite = i == static_cast<int>(open) ? yellow : Black;
    }
}
