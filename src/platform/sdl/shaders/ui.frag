#version 300 es
// UI fill: the vertex colour times the bound texture (the font atlas, whose white texel draws flat fills,
// or a sprite).
precision highp float;

in vec2 v_uv;
in vec4 v_color;

uniform sampler2D u_texture;

out vec4 o_color;

void main() {
    o_color = v_color * texture(u_texture, v_uv);
}
