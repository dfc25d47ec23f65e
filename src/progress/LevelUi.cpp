/*
 * Draws the menu's level track from the saved level, once, when the component is first enabled.
 * That level gives a slot in its block of five; the slots before it are restyled as finished, the
 * slot itself is highlighted, and the labels are numbered from the block's first level. Later
 * slots keep their laid-out look.
 */
#include "progress/LevelUi.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

GOBBLE_REGISTER(LevelUi) {
    GOBBLE_FIELD(levels);
    GOBBLE_FIELD(levelText);
    GOBBLE_FIELD(selectedImage);
    GOBBLE_FIELD(Previous);
    GOBBLE_OP(UiReset);
    GOBBLE_OP(UiChange);
    GOBBLE_OP(setLevelText);
}

namespace {
constexpr engine::Vec2 kFinishedSize{62, 70};
constexpr engine::Vec2 kCurrentSize{82, 90};

// An index outside the list gives null, which the callers skip, so a scene may lay out fewer than
// five entries.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= list.size()) return nullptr;
    return list[static_cast<size_t>(id)].get();
}

// An object's picture switched on or off: its image when it has one, else the object itself.
void ShowImage(engine::GameObject* object, bool on) {
    if (!object) return;
    if (engine::Image* image = object->GetComponent<engine::Image>()) {
        image->SetEnabled(on);
    } else {
        object->SetActive(on);
    }
}

void SetSize(engine::GameObject* object, engine::Vec2 size) {
    if (!object) return;
    if (auto* rect = object->GetComponent<engine::RectTransform>()) rect->SetSize(size);
}

// The slot of level n within its block of five: 1..4, and 0 for the block's last level.
int64_t SlotRemainder(int64_t n) {
    // The remainder takes the sign of n, so a negative one is moved up into 0..4: -3 becomes 2.
    int64_t p = n % 5;
    return p < 0 ? p + 5 : p;
}
}  // namespace

void LevelUi::OnEnable() {
    if (firstEnabled_) return;
    firstEnabled_ = true;
    // Widened first, so a saved level at the top of the int range does not wrap around.
    levelNumber_ = static_cast<int64_t>(world().prefs().GetInt("Level", 0)) + 1;
    currentlevel = static_cast<float>(levelNumber_);
    const int64_t p = SlotRemainder(levelNumber_);
    // Level 7 has remainder 2 and takes slot 1; level 10 has remainder 0 and takes the last slot,
    // 4.
    const int32_t current = p == 0 ? 4 : static_cast<int32_t>(p) - 1;
    for (int32_t id = 0; id < current; ++id) UiReset(id);
    UiChange(current);
    setLevelText();
}

void LevelUi::UiReset(int32_t id) {
    engine::GameObject* slot = At(levels, id);
    SetSize(slot, kFinishedSize);
    if (slot) {
        if (auto* image = slot->GetComponent<engine::Image>()) image->sprite = Previous;
    }
    ShowImage(At(selectedImage, id), false);
}

void LevelUi::UiChange(int32_t id) {
    engine::GameObject* slot = At(levels, id);
    SetSize(slot, kCurrentSize);
    // The slot's own picture gives way to the highlight, which is a separate object.
    ShowImage(slot, false);
    ShowImage(At(selectedImage, id), true);
}

// Reads levelNumber_, so OnEnable must set that first. Level 7 gives b = 1 and a first number of
// 6; level 10 gives b = 2, and 5 * 2 - 4 is again 6.
void LevelUi::setLevelText() {
    const int64_t n = levelNumber_;
    const int64_t b = n / 5;
    const int64_t first = SlotRemainder(n) != 0 ? 5 * b + 1 : 5 * b - 4;
    for (int32_t i = 0; i < 5; ++i) {
        if (engine::Text* label = At(levelText, i)) label->text = std::to_string(first + i);
    }
}

float LevelUi::setLevel() const {
    return std::fmod(currentlevel, 5.0f);
}

float LevelUi::setText() const {
    return currentlevel / 5.0f;
}
