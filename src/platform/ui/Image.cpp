// Image fields for scene data and the fill shapes the renderer draws.
#include "platform/ui/Image.h"
#include "platform/scene/Reflection.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Image names this struct a friend, which lets it hand the registration below a pointer to the
// private member.
struct ImageFields {
    static constexpr auto fillAmount = &Image::fillAmount_;
};

GOBBLE_REGISTER(Image, Graphic) {
    GOBBLE_FIELD(sprite);
    GOBBLE_FIELD_AS("imageType", type);
    GOBBLE_FIELD(fillMethod);
    GOBBLE_FIELD(fillOrigin);
    GOBBLE_FIELD(fillClockwise);
    GOBBLE_FIELD(cornerRadius).Range(0, FLT_MAX);
    // This goes straight to the member, past the clamp in SetFillAmount, which is why Awake passes
    // the value through it.
    type.Field("fillAmount", ImageFields::fillAmount);
}

void Image::SetFillAmount(float amount) {
    // NaN is tested first because its comparisons are all false, so the clamp would let it
    // through.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

// With x from 100 to 300 and a fill of 0.25, origin 1 keeps 250 to 300 and any other origin keeps
// 100 to 150.
ScreenRect Image::FilledRect(const ScreenRect& full) const {
    const float f = fillAmount_;
    if (type != Type::Filled || fillMethod == FillMethod::Radial360) return full;
    ScreenRect r = full;
    const Vec2 size = full.size();
    if (fillMethod == FillMethod::Horizontal) {
        if (fillOrigin == 1) {
            r.min.x = full.max.x - size.x * f;
        } else {
            r.max.x = full.min.x + size.x * f;
        }
    } else {
        if (fillOrigin == 1) {
            r.min.y = full.max.y - size.y * f;
        } else {
            r.max.y = full.min.y + size.y * f;
        }
    }
    return r;
}

float Image::RadialStartDegrees() const {
    // Bottom, right, top, left.
    static constexpr float kStart[] = {180, 90, 0, 270};
    // The clamp keeps the index inside the table: an origin of 7 reads as 3 and gives 270.
    return kStart[static_cast<size_t>(std::clamp(fillOrigin, 0, 3))];
}

}  // namespace engine
