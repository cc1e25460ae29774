// Texture (white for lines, the glyph atlas for text) times the vertex colour, fogged.
precision highp float;
#include "fog.glsl"

in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;

uniform sampler2D u_texture;
uniform vec3 u_cameraPosition;

layout(location = 0) out vec4 fragColor;

void main() {
  vec4 c = texture(u_texture, v_uv) * v_color;
  if (c.a <= 0.003) discard;
  float fog = FogAmount(length(u_cameraPosition - v_world));
  fragColor = vec4(mix(c.rgb, u_fog.rgb, fog), c.a);
}
