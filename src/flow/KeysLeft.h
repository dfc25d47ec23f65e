// On the chest screen: the keys left to open chests with, as the screen manager counts them.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Text;
}  // namespace engine

class KeysLeft : public engine::Component {
public:
    engine::Ref<engine::Text> label;

    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }
    void Refresh();
};
