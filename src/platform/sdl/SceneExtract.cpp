// Scene extraction (see SceneExtract.h).
#include "platform/sdl/SceneExtract.h"

#include "platform/core/World.h"

namespace engine {

void ExtractScene(World& /*world*/, RenderView& out) {
    out.instances.clear();
    out.particles.clear();
}

}  // namespace engine
