// A soft round puff.
precision highp float;
#include "fog.glsl"

in vec2 v_corner;
in vec4 v_color;
in vec3 v_world;

uniform vec3 u_cameraPosition;
uniform float u_additive;

layout(location = 0) out vec4 fragColor;

void main() {
  float r = length(v_corner);
  float alpha = v_color.a * (1.0 - smoothstep(0.55, 1.0, r));
  if (alpha <= 0.003) discard;
  float fog = FogAmount(length(u_cameraPosition - v_world));
  vec3 rgb = mix(v_color.rgb, u_fog.rgb * (1.0 - u_additive), fog);
  fragColor = vec4(rgb, alpha);
}
