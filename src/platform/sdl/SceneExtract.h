// Reads the engine's scene model out of the world into a RenderView: the shown camera, the render
// settings (sky, ambient, fog), the directional light, every active mesh renderer and live particle.
#pragma once

#include "platform/sdl/RenderView.h"

namespace engine {

class World;

void ExtractScene(World& world, RenderView& out);

}  // namespace engine
