// The level track on the menu: five slots for the block of five levels that holds the level about to be
// played (1 to 5, 6 to 10, ...). The block's finished levels take the finished look, the current one is
// enlarged and highlighted, and the level numbers sit under the slots.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/Resources.h"

namespace engine {
class Text;
}

class LevelUi : public engine::Component {
public:
    // Slot objects, left to right; each carries an image and a rectangle.
    std::vector<engine::Ref<engine::GameObject>> levels;
    // The numbers under the slots.
    std::vector<engine::Ref<engine::Text>> levelText;
    // Per slot, the highlight shown while it is the current slot.
    std::vector<engine::Ref<engine::GameObject>> selectedImage;
    // The picture of a finished slot.
    engine::AssetPath Previous;

    // Slot `id` in the finished look.
    void UiReset(int32_t id);
    // Slot `id` as the current one.
    void UiChange(int32_t id);
    void setLevelText();
    float setLevel() const;
    float setText() const;

    float currentLevel() const { return currentlevel; }

    void OnEnable() override;

private:
    // The level about to be played: saved "Level" + 1.
    float currentlevel = 0;
    // The same level as a whole number, exact however high the saved level is.
    int64_t levelNumber_ = 0;
    bool firstEnabled_ = false;
};
