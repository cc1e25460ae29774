// A soft round puff.
precision mediump float;
#include "fog.glsl"

in vec2 v_corner;
flat in vec4 v_color;
in float v_fog;

uniform float u_additive;

layout(location = 0) out vec4 fragColor;

void main() {
  float r2 = dot(v_corner, v_corner);
  // Full up to 0.3 of the radius squared, fading out by the edge (a cheap stand-in for a smoothstep
  // of the radius).
  float alpha = v_color.a * clamp((1.0 - r2) * 1.43, 0.0, 1.0);
  if (alpha <= 0.003) discard;
  vec3 rgb = mix(v_color.rgb, u_fog.rgb * (1.0 - u_additive), FogAmount(v_fog));
  fragColor = vec4(rgb, alpha);
}
