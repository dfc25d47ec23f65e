#version 300 es
// Lit primitives. The renderer batches them: vertices arrive already in world space, many objects to a
// draw, each vertex carrying its object's material colour and emission. Light and fog are worked out per
// vertex: a software rasteriser (and a phone's fill rate) is where a frame's time goes.
precision highp float;

layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec3 a_emission;

uniform mat4 u_viewProj;
// Direction the light travels in, normalised.
uniform vec3 u_lightDir;
// Light colour times intensity.
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
// x: mode (0 off, 1 linear, 2 exponential, 3 exponential squared), y: density, z: start, w: end.
uniform vec4 u_fog;
// 1 for the outline pass: the flat vertex colour, unlit.
uniform float u_flat;

out vec4 v_color;
out float v_fog;

float FogAmount(float dist) {
    if (u_fog.x < 0.5) return 0.0;
    if (u_fog.x < 1.5) return clamp((dist - u_fog.z) / max(u_fog.w - u_fog.z, 0.0001), 0.0, 1.0);
    if (u_fog.x < 2.5) return 1.0 - exp(-u_fog.y * dist);
    float d = u_fog.y * dist;
    return 1.0 - exp(-d * d);
}

void main() {
    vec3 rgb = a_color.rgb;
    if (u_flat < 0.5) {
        float diffuse = max(dot(a_normal, -u_lightDir), 0.0);
        rgb = a_color.rgb * (u_ambient + u_lightColor * diffuse) + a_emission;
    }
    v_color = vec4(rgb, a_color.a);
    v_fog = FogAmount(distance(a_position, u_cameraPos));
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
