// Surfaces: the colour lit per vertex, times the texture when TEXTURED, the sun's share dimmed in
// the sun's shadow map when SHADOWS, then fog.
precision mediump float;
precision highp sampler2DShadow;
#include "fog.glsl"

flat in vec4 v_color;
in float v_fog;
#ifdef SHADOWS
flat in vec3 v_sunlight;
in highp vec3 v_shadowPosition;
uniform sampler2DShadow u_shadowMap;
#endif
#ifdef TEXTURED
in vec2 v_uv;
uniform sampler2D u_texture;
#endif

uniform float u_additive;  // 1 for additive surfaces: fog fades them out instead of tinting them

layout(location = 0) out vec4 fragColor;

void main() {
  vec4 color = v_color;
#ifdef SHADOWS
  vec3 s = v_shadowPosition;
  float lit = 1.0;
  if (s.x > 0.0 && s.x < 1.0 && s.y > 0.0 && s.y < 1.0 && s.z < 1.0)
    lit = mix(0.35, 1.0, texture(u_shadowMap, vec3(s.xy, s.z - 0.0015)));
  color.rgb += v_sunlight * lit;
#endif
#ifdef TEXTURED
  color *= texture(u_texture, v_uv);
#endif
  color.rgb = mix(color.rgb, u_fog.rgb * (1.0 - u_additive), FogAmount(v_fog));
  fragColor = color;
}
