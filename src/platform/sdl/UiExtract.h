// Draws the world's UI model (canvases, images with their fills, rich-text labels, buttons and sliders,
// which are made of images) through the UI renderer, in the UI system's draw order.
#pragma once

namespace engine {

class World;
class UiRenderer;

// Queues the UI of `world` for a framebuffer of `width` x `height` pixels; the caller ends the frame.
void DrawUi(World& world, UiRenderer& ui, int width, int height);

}  // namespace engine
