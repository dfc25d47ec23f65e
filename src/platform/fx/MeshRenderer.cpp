/*
 * Gives a renderer its own material on demand and registers what it draws.
 */
#include "platform/fx/MeshRenderer.h"

namespace engine {

Material& MeshRenderer::material() {
    if (!hasOwnMaterial()) {
        instance_ =
            sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        instance_->name += " (Instance)";
        // hasOwnMaterial() tests for this match; SetMaterial with another material breaks it, so
        // the next call copies again.
        sharedMaterial = instance_;
    }
    return *instance_;
}

GOBBLE_REGISTER(MeshRenderer) {
    GOBBLE_FIELD(shape);
    GOBBLE_FIELD(mesh);
    GOBBLE_FIELD_AS("material", sharedMaterial);
}

}  // namespace engine
