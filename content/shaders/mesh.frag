// Surfaces: texture times colour; when LIT, one sun and a sky/ground ambient term with the normal
// of the face (flat shading, so low-poly shapes read clearly), and with SHADOWS the sun's shadow map.
precision highp float;
precision highp sampler2DShadow;
#include "fog.glsl"

in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shadowPosition;

uniform sampler2D u_texture;
uniform vec3 u_cameraPosition;
uniform vec3 u_sunDirection;  // the way the light travels
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform float u_additive;  // 1 for additive surfaces: fog fades them out instead of tinting them
#ifdef SHADOWS
uniform sampler2DShadow u_shadowMap;
#endif

layout(location = 0) out vec4 fragColor;

float SunVisibility() {
#ifdef SHADOWS
  vec3 s = v_shadowPosition.xyz / v_shadowPosition.w;
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  return mix(0.35, 1.0, texture(u_shadowMap, vec3(s.xy, s.z - 0.0015)));
#else
  return 1.0;
#endif
}

void main() {
  vec4 albedo = texture(u_texture, v_uv) * v_color;
  vec3 toCamera = u_cameraPosition - v_world;
  vec3 rgb = albedo.rgb;
#ifdef LIT
  vec3 n = normalize(cross(dFdx(v_world), dFdy(v_world)));
  if (dot(n, toCamera) < 0.0) n = -n;
  float sun = max(dot(n, -u_sunDirection), 0.0) * SunVisibility();
  vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
  rgb = albedo.rgb * (ambient + u_sunColor * sun);
#endif
  float fog = FogAmount(length(toCamera));
  rgb = mix(rgb, u_fog.rgb * (1.0 - u_additive), fog);
  fragColor = vec4(rgb, albedo.a);
}
