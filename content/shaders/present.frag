// A straight copy of the scene picture, nearest texel.
precision mediump float;

in vec2 v_uv;

uniform sampler2D u_texture;

layout(location = 0) out vec4 fragColor;

void main() { fragColor = texture(u_texture, v_uv); }
