// Paged help text: one page shows at a time, stepped with a next and a previous control. The previous
// control hides on the first page and the next control from the ninth page on.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.h"

class tutorialText : public engine::Component {
public:
    // The pages, in order.
    std::vector<engine::Ref<engine::GameObject>> TutorialText;
    // Index of the page shown.
    int32_t ID = 0;
    engine::Ref<engine::GameObject> NextButton;
    engine::Ref<engine::GameObject> PreviousButton;

    void NextMessage();
    void PreviousMessage();

    void OnEnable() override;

private:
    void SetPage(int32_t index, bool shown);
    bool firstEnabled_ = false;
};
