// Texture (white for lines, the glyph atlas for text) times the vertex colour, fogged.
precision mediump float;
#include "fog.glsl"

in vec2 v_uv;
in vec4 v_color;
in float v_fog;

uniform sampler2D u_texture;

layout(location = 0) out vec4 fragColor;

void main() {
  vec4 c = texture(u_texture, v_uv) * v_color;
  if (c.a <= 0.003) discard;
  fragColor = vec4(mix(c.rgb, u_fog.rgb, FogAmount(v_fog)), c.a);
}
