/*
 * Walks through a list of page objects by switching the current one off and its neighbour on, with
 * ID as the position both directions share. The first OnEnable shows the opening page, and the two
 * step methods then move ID and bring back or hide the controls at either end.
 */
#include "tutorial/tutorialText.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/Reflection.h"

GOBBLE_REGISTER(tutorialText) {
    GOBBLE_FIELD(TutorialText);
    GOBBLE_FIELD(ID);
    GOBBLE_FIELD(NextButton);
    GOBBLE_FIELD(PreviousButton);
    GOBBLE_OP(NextMessage);
    GOBBLE_OP(PreviousMessage);
}

namespace {
// The next control goes away on this page, however many pages follow it.
constexpr int32_t kLastNextPage = 8;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}
}  // namespace

void tutorialText::OnEnable() {
    // Set-up happens on the first enable alone, so enabling the object again keeps the page
    // reached before.
    if (firstEnabled_) return;
    firstEnabled_ = true;
    SetPage(0, true);
    SetShown(PreviousButton, false);
}

void tutorialText::NextMessage() {
    SetShown(PreviousButton, true);
    const int32_t count = static_cast<int32_t>(TutorialText.size());
    if (ID < count - 1) {
        // The old page goes off while ID still names it; after the change ID names the one to
        // show.
        SetPage(ID, false);
        ID += 1;
        engine::Log::Info("Pressed");
        SetPage(ID, true);
    }
    if (ID >= kLastNextPage) SetShown(NextButton, false);
}

void tutorialText::PreviousMessage() {
    SetShown(NextButton, true);
    const int32_t count = static_cast<int32_t>(TutorialText.size());
    if (ID > 0 && ID <= count - 1) {
        SetPage(ID, false);
        ID -= 1;
        engine::Log::Info("Pressed");
        SetPage(ID, true);
    }
    if (ID == 0) SetShown(PreviousButton, false);
}

void tutorialText::SetPage(int32_t index, bool shown) {
    // An index outside the pages (a layout's ID past its page list) shows and hides nothing.
    if (index < 0 || index >= static_cast<int32_t>(TutorialText.size())) return;
    SetShown(TutorialText[static_cast<size_t>(index)], shown);
}
