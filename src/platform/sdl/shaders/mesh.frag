#version 300 es
// The shaded vertex colour, interpolated across the triangle.
precision mediump float;

in vec4 v_color;

out vec4 o_color;

void main() {
    o_color = v_color;
}
