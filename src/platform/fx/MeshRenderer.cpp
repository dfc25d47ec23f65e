#include "platform/fx/MeshRenderer.h"

namespace engine {

Material& MeshRenderer::material() {
    if (!hasOwnMaterial()) {
        instance_ =
            sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        instance_->name += " (Instance)";
        sharedMaterial = instance_;
    }
    return *instance_;
}

GOBBLE_REGISTER(MeshRenderer) {
    type.Field("shape", &MeshRenderer::shape)
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::sharedMaterial);
}

}  // namespace engine
