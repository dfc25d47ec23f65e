// A soft dark blob on the ground under its object: the cheap shadow that tells a player where a character
// or a pick-up stands. It grows with the object's scale and fades and shrinks as the object rises.
#pragma once

#include "platform/core/Component.h"

namespace engine {

class BlobShadow : public Component {
public:
    // Radius on the ground at the object's scale of 1, in world units.
    float radius = 0.5f;
    // How dark the middle of the blob is, 0..1, when the object stands on the ground.
    float darkness = 0.45f;
    // The world height of the ground the blob lies on.
    float groundHeight = 0;
    // Above this height over the ground the blob is gone.
    float fadeHeight = 6;

    // The blob's radius and darkness with the object's centre `height` over the ground at `scale`; a
    // darkness of 0 means no blob (too high, or below the ground, as in a hole).
    struct Blob {
        float radius, darkness;
    };
    Blob BlobAt(float height, float scale) const;
};

}  // namespace engine
