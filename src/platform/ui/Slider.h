// A slider: a value kept inside [minValue, maxValue], moved by code or by dragging along it, with change
// listeners that hear the new value. Setting the value from code tells the listeners too, when it changes.
#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Binding.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Listeners.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // Scene data (the value, minimum and maximum are read through the accessors below).
    Direction direction = Direction::LeftToRight;
    bool wholeNumbers = false;
    // The fill stretches from the start to the value; the handle sits at the value. Both optional.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    // Bindings without an argument whose operation takes a number get the new value.
    std::vector<Binding> onValueChanged;

    float value() const { return value_; }
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Where the value sits between the ends, 0..1.
    float normalizedValue() const;

    // Clamps (and rounds, with whole numbers); the listeners hear it when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetNormalizedValue(float n);
    // Changing an end clamps the value again (telling the listeners when it moves).
    void SetMinValue(float v);
    void SetMaxValue(float v);

    int AddListener(std::function<void(float)> fn) { return listeners_.Add(std::move(fn)); }
    void RemoveListener(int id) { listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }

    void Awake() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

    // Scene-data operation.
    void SetValueOp(float v) { SetValue(v); }

private:
    friend struct SliderFields;
    void Set(float v, bool notify);
    void SetFromPointer(Vec2 screenPoint);
    void UpdateVisuals();

    float value_ = 0;
    float min_ = 0;
    float max_ = 1;
    Listeners<float> listeners_;
};

template <>
struct EnumNames<Slider::Direction> {
    static constexpr std::array<std::string_view, 4> names{"LeftToRight", "RightToLeft", "BottomToTop",
                                                           "TopToBottom"};
};

}  // namespace engine
