// Slider value rules, dragging, and the fill and handle it moves.
#include "platform/ui/Slider.h"
#include "platform/scene/Reflection.h"

#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Slider befriends this struct, so its constants can point at the private members and hand them to
// the registration below.
struct SliderFields {
    static constexpr auto value = &Slider::value_;
    static constexpr auto minValue = &Slider::min_;
    static constexpr auto maxValue = &Slider::max_;
};

GOBBLE_REGISTER(Slider, Selectable) {
    type.Field("minValue", SliderFields::minValue);
    type.Field("maxValue", SliderFields::maxValue);
    type.Field("value", SliderFields::value);
    GOBBLE_FIELD(wholeNumbers);
    GOBBLE_FIELD(direction);
    GOBBLE_FIELD(fillRect);
    GOBBLE_FIELD(handleRect);
    GOBBLE_FIELD(onValueChanged);
    GOBBLE_OP_AS("SetValue", SetValueOp);
}

void Slider::Awake() {
    // Scene data sets the fields in any order; the value is clamped once they are all there.
    if (max_ < min_) max_ = min_;
    // Clamping goes through Set without notice, so loading a scene calls no listener even when the
    // stored value had to move.
    SetValueWithoutNotify(value_);
}

// A range of no width gives 0 rather than a division by zero.
float Slider::normalizedValue() const {
    if (max_ <= min_) return 0;
    return (value_ - min_) / (max_ - min_);
}

// The setters and the drag all end here. The value is stored and the visuals moved before the
// listeners run, so a listener reading the slider sees the new state. NaN is dropped at the top,
// as it would pass through the clamp and count as a change on every call.
void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    // std::clamp needs its low end no higher than its high end. When an end was set past the
    // other, the minimum wins.
    float clamped = std::clamp(v, min_, std::max(min_, max_));
    if (wholeNumbers) clamped = std::round(clamped);
    const bool changed = clamped != value_;
    value_ = clamped;
    // Runs even when the value stayed the same, because moving an end shifts where that value sits
    // between the two.
    UpdateVisuals();
    if (!changed || !notify) return;
    GameCallScope guard(world());
    listeners_.Invoke(onValueChanged, value_, value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}
void Slider::SetNormalizedValue(float n) {
    Set(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f), true);
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}

void Slider::UpdateVisuals() {
    const float n = std::clamp(normalizedValue(), 0.0f, 1.0f);
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin = Vec2(0, 0);
        fill->anchorMax = Vec2(1, 1);
        // With n at 0.25, a reversed fill spans 0.75 to 1 along the axis and a forward one 0 to
        // 0.25.
        if (reversed) {
            fill->anchorMin[axis] = 1 - n;
        } else {
            fill->anchorMax[axis] = n;
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = Vec2(0, 0);
        handle->anchorMax = Vec2(1, 1);
        // Equal anchors on the axis pin the handle to one point there, while it still stretches
        // across the other axis.
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1 - n : n;
    }
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    const ScreenRect r = FrameOf(gameObject()).Screen();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float span = r.size()[axis];
    if (span <= 0) return;
    // On a span from 100 to 500, a touch at 200 gives 0.25, or 0.75 when reversed. A drag beyond
    // the rectangle gives a number outside 0..1, which SetNormalizedValue clamps to the nearer
    // end.
    float n = (screenPoint[axis] - r.min[axis]) / span;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine
