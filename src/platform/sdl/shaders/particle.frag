#version 300 es
// A soft round sprite.
precision highp float;

in vec2 v_corner;
in vec4 v_color;

out vec4 o_color;

void main() {
    // Corners run from -0.5 to 0.5: the disc fades out toward its rim.
    float r = length(v_corner) * 2.0;
    float edge = 1.0 - smoothstep(0.6, 1.0, r);
    if (edge <= 0.0) discard;
    o_color = vec4(v_color.rgb, v_color.a * edge);
}
