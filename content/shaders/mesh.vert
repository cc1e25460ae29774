// Meshes drawn instanced: each instance brings the top three rows of its model matrix and its
// material colour; every vertex the normal of its face. Lighting (one sun, a sky/ground ambient
// term) is computed here per vertex, so it is flat over each face and costs nothing per pixel.
precision highp float;
#include "curve.glsl"
#include "fog.glsl"

layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_modelRow0;
layout(location = 3) in vec4 a_modelRow1;
layout(location = 4) in vec4 a_modelRow2;
layout(location = 5) in vec4 a_color;
layout(location = 6) in vec3 a_normal;

uniform mat4 u_viewProjection;
uniform mat4 u_shadowMatrix;  // bent world to shadow-map texture space
uniform vec3 u_sunDirection;  // the way the light travels
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;

flat out vec4 v_color;  // lit colour (without the sun's share when SHADOWS) and alpha
out float v_fog;
#ifdef SHADOWS
flat out vec3 v_sunlight;  // the sun's share, which the shadow map takes away
out vec3 v_shadowPosition;
#endif
#ifdef TEXTURED
out vec2 v_uv;
#endif

void main() {
  vec4 p = vec4(a_position, 1.0);
  vec3 unbent = vec3(dot(a_modelRow0, p), dot(a_modelRow1, p), dot(a_modelRow2, p));
  vec3 world = BendWorld(unbent);
  gl_Position = u_viewProjection * vec4(world, 1.0);
  v_fog = FogCoordinate(world);
  v_color = a_color;
#ifdef LIT
  // Normals move with the cofactor matrix of the model's 3x3 part (its inverse transpose up to
  // scale), turned outwards again for mirrored matrices.
  vec3 c0 = vec3(a_modelRow0.x, a_modelRow1.x, a_modelRow2.x);
  vec3 c1 = vec3(a_modelRow0.y, a_modelRow1.y, a_modelRow2.y);
  vec3 c2 = vec3(a_modelRow0.z, a_modelRow1.z, a_modelRow2.z);
  vec3 cross12 = cross(c1, c2);
  vec3 n = cross12 * a_normal.x + cross(c2, c0) * a_normal.y + cross(c0, c1) * a_normal.z;
  n *= sign(dot(c0, cross12));
  n = BendNormal(unbent, normalize(n));
  vec3 ambient = a_color.rgb * mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
  vec3 sunlight = a_color.rgb * u_sunColor * max(dot(n, -u_sunDirection), 0.0);
#ifdef SHADOWS
  v_color.rgb = ambient;
  v_sunlight = sunlight;
  v_shadowPosition = (u_shadowMatrix * vec4(world, 1.0)).xyz;
#else
  v_color.rgb = ambient + sunlight;
#endif
#endif
#ifdef TEXTURED
  v_uv = a_uv;
#endif
}
