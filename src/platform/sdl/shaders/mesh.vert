#version 300 es
// Lit primitives. The renderer batches them and shades the vertices as it writes them: each arrives in
// world space with its final colour (material, one directional light, ambient, emission, fog), so the
// GPU only projects and fills. A software rasteriser spends its main thread on vertex work, and a
// phone's vertex units have little to do either way.
precision highp float;

layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;

uniform mat4 u_viewProj;

out vec4 v_color;

void main() {
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
