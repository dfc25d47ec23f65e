#version 300 es
// The lit vertex colour, faded into the fog colour.
precision highp float;

in vec4 v_color;
in float v_fog;

uniform vec3 u_fogColor;

out vec4 o_color;

void main() {
    o_color = vec4(mix(v_color.rgb, u_fogColor, v_fog), v_color.a);
}
