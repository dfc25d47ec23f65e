#include "platform/fx/BlobShadow.h"

#include <algorithm>

#include "platform/scene/Reflection.h"

namespace engine {

GOBBLE_REGISTER(BlobShadow) {
    GOBBLE_FIELD(radius);
    GOBBLE_FIELD(darkness);
    GOBBLE_FIELD(groundHeight);
    GOBBLE_FIELD(fadeHeight);
}

BlobShadow::Blob BlobShadow::BlobAt(float height, float scale) const {
    // A little below the ground still counts (a pick-up half sunk into the track); deeper is a hole.
    if (height < -0.5f || fadeHeight <= 0) return {0, 0};
    const float rise = std::clamp(height / fadeHeight, 0.0f, 1.0f);
    return {radius * scale * (1 - 0.5f * rise), std::clamp(darkness, 0.0f, 1.0f) * (1 - rise)};
}

}  // namespace engine
