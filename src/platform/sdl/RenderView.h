// What one frame of the 3D scene shows, in plain data: the camera, the light, the sky and fog, and every
// primitive and particle to draw. The scene extraction fills it from the world; the renderer draws it, so
// a benchmark or test can also fill it by hand.
#pragma once

#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Math.h"
#include "platform/sdl/Primitives.h"

namespace engine {

enum class FogKind { Off, Linear, Exponential, ExponentialSquared };

struct RenderInstance {
    PrimitiveMesh shape = PrimitiveMesh::Box;
    glm::mat4 model{1.0f};
    Color color;
    Color emission{0, 0, 0, 0};
    // The outline highlight: a hull around the shape, `outlinePixels` wide on screen.
    bool outline = false;
    Color outlineColor{1, 1, 1, 1};
    float outlinePixels = 2;
};

struct RenderParticle {
    Vec3 position{0, 0, 0};
    float size = 0.1f;
    Color color;
};

struct RenderView {
    Vec3 cameraPosition{0, 1, -10};
    Quat cameraRotation{1, 0, 0, 0};
    // Vertical field of view in degrees.
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;

    Color sky = Color::FromRgb8(49, 77, 121);
    Color ambient{0.4f, 0.4f, 0.45f, 1};
    bool lightOn = true;
    // The direction the light travels in (the light object's forward).
    Vec3 lightDirection{0.3f, -0.8f, 0.5f};
    Color lightColor{1, 0.96f, 0.84f, 1};
    float lightIntensity = 1;

    FogKind fog = FogKind::Off;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStart = 0;
    float fogEnd = 300;

    std::vector<RenderInstance> instances;
    std::vector<RenderParticle> particles;
};

// The camera's view and projection for a framebuffer of the given aspect (left-handed, depth -1..1).
glm::mat4 ViewMatrix(const RenderView& view);
glm::mat4 ProjectionMatrix(const RenderView& view, float aspect);

}  // namespace engine
