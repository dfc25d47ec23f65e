#version 300 es
// Particles as camera-facing quads; the renderer writes each particle's four corners in world space with
// its fogged colour.
precision highp float;

layout(location = 0) in vec3 a_position;
// The corner within the sprite, -0.5 to 0.5 on both axes.
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;

uniform mat4 u_viewProj;

out vec2 v_corner;
out vec4 v_color;

void main() {
    v_corner = a_corner;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
