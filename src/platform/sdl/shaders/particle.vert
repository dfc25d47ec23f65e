#version 300 es
// Particles as camera-facing quads; the renderer writes each particle's four corners in world space.
precision highp float;

layout(location = 0) in vec3 a_position;
// The corner within the sprite, -0.5 to 0.5 on both axes.
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;

uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_fogColor;
// As in mesh.vert.
uniform vec4 u_fog;

out vec2 v_corner;
out vec4 v_color;

float FogAmount(float dist) {
    if (u_fog.x < 0.5) return 0.0;
    if (u_fog.x < 1.5) return clamp((dist - u_fog.z) / max(u_fog.w - u_fog.z, 0.0001), 0.0, 1.0);
    if (u_fog.x < 2.5) return 1.0 - exp(-u_fog.y * dist);
    float d = u_fog.y * dist;
    return 1.0 - exp(-d * d);
}

void main() {
    v_corner = a_corner;
    v_color = vec4(mix(a_color.rgb, u_fogColor, FogAmount(distance(a_position, u_cameraPos))), a_color.a);
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
