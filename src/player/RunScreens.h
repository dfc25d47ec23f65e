// The screen state machine as a run drives it. The screens (ScoreUI) stand above the runner, the boss
// fight, the shop and the level track, and implement this; those hold it as a reference from the scene
// data and reach the screens through nothing else.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/World.h"
#include "platform/scene/ReflectionFwd.h"

namespace engine {
class Text;
}

// The screen states, entered through ScoreUI::EnterUIState.
enum class UIState : int32_t {
    menu = 0,
    play = 1,
    fight = 2,
    victory = 3,
    death = 4,
    death1 = 5,
    Boss_death = 6,
    empty = 7
};

// Scene data and bindings may name the states.
namespace engine {
template <>
struct EnumNames<UIState> {
    static constexpr std::array<std::string_view, 8> names{"menu",  "play",   "fight",      "victory",
                                                           "death", "death1", "Boss_death", "empty"};
};
}  // namespace engine

class RunScreens : public engine::Component {
public:
    // Shows the panels of one state and hides the others.
    virtual void EnterUIState(UIState uIState) = 0;
    // The level-end unlock of a dress or shorts, granted once per level however often it is asked.
    virtual void Unlock() = 0;
    // The keys held in this level (the screens' `Keys`): the runner adds the ones it picks up, the chest
    // screen spends them, the claim saves them.
    virtual int32_t& heldKeys() = 0;
    // The heads-up labels the runner writes its fruit and coin counts in, and the keys panel its first key
    // shows; null when the scene has none.
    virtual engine::Text* growLabel() = 0;
    virtual engine::Text* coinLabel() = 0;
    virtual engine::GameObject* keysPanel() = 0;
    // The menu's coin balance label (null when the scene has none), which the chest screen's claim
    // writes anew, and the menu's check that shows the chest screen for exactly three keys.
    virtual engine::Text* balanceLabel() = 0;
    virtual void CheckLoad() = 0;
};
