// The sample store's money label: keeps its own balance under "money" (0 on a fresh store).
#pragma once

#include <cstdint>

#include "platform/core/World.h"

namespace engine {
class Text;
}

class ExampleMoney : public engine::Component {
public:
    int32_t money = 0;
    engine::Ref<engine::Text> money_text;

    void OnEnable() override;
    void Update() override;

private:
    bool started_ = false;
};
