// The short-lived message label of the game scene: any component shows a line in it for some seconds,
// then it hides itself and clears its text.
#pragma once

#include <string>

#include "platform/core/World.h"

namespace engine {
class Text;
}

class ShowTipsText : public engine::Component {
public:
    struct Shared {
        engine::Ref<ShowTipsText> instance;
    };
    // The registered label; empty in a scene without one.
    static engine::Ref<ShowTipsText>& instance(engine::World& w) { return w.Statics<Shared>().instance; }

    engine::Ref<engine::GameObject> TipsText;
    engine::Ref<engine::Text> text;

    // Replaces whatever message runs and restarts its time.
    void Show(std::string str, float time);

    void Awake() override;
    void Update() override;

private:
    float timer = 0;
    float showTime = 0;
};
