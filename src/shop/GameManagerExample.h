// The sample store's panel switch: opens and closes the store panel and shows the item in use.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.h"

namespace engine {
class Button;
}

class GameManagerExample : public engine::Component {
public:
    engine::Ref<engine::GameObject> storePanel;
    engine::Ref<engine::Button> showPanelBtn;
    // One object per item, indexed by item number.
    std::vector<engine::Ref<engine::GameObject>> myChildren;
    int32_t active_item = 0;

    void OnEnable() override;

    void ShowButton();
    void BackButton();

private:
    void ShowActiveItem();
    bool started_ = false;
};
