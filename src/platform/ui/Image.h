// An image on the UI: a colour (with alpha), a sprite by asset path, and a fill amount that shows part of
// it, cut straight (horizontal, vertical) or as a clock sweep (radial). A plain image may round its
// corners.
#pragma once

#include "platform/scene/Resources.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    // Scene data.
    AssetPath sprite;  // "" draws a plain rectangle of the colour
    // "imageType" in scene data: "type" names the component there.
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom,
    // 1 right, 2 top, 3 left.
    int32_t fillOrigin = 0;
    bool fillClockwise = true;
    // Corner radius in pixels of the reference resolution; 0 keeps square corners.
    float cornerRadius = 0;

    // 0..1; values outside are clamped (1 and above show the whole image).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // The part of `full` a horizontal or vertical fill shows (the whole rectangle for other kinds).
    ScreenRect FilledRect(const ScreenRect& full) const;
    // The fraction of a full turn a radial fill shows (1 for other kinds).
    float RadialFraction() const {
        return type == Type::Filled && fillMethod == FillMethod::Radial360 ? fillAmount_ : 1.0f;
    }
    // The angle, in degrees clockwise from 12 o'clock, at which a radial fill starts.
    float RadialStartDegrees() const;

    void Awake() override { SetFillAmount(fillAmount_); }

private:
    friend struct ImageFields;
    float fillAmount_ = 1;
};

template <>
struct EnumNames<Image::Type> {
    static constexpr std::array<std::string_view, 2> names{"Simple", "Filled"};
};
template <>
struct EnumNames<Image::FillMethod> {
    static constexpr std::array<std::string_view, 3> names{"Horizontal", "Vertical", "Radial360"};
};

}  // namespace engine
