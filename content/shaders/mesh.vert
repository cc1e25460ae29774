// Meshes drawn instanced: each instance brings the top three rows of its model matrix and its
// material colour.
precision highp float;
#include "curve.glsl"

layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_modelRow0;
layout(location = 3) in vec4 a_modelRow1;
layout(location = 4) in vec4 a_modelRow2;
layout(location = 5) in vec4 a_color;

uniform mat4 u_viewProjection;
uniform mat4 u_shadowMatrix;  // bent world to shadow-map texture space

out vec3 v_world;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shadowPosition;

void main() {
  vec4 p = vec4(a_position, 1.0);
  vec3 world = BendWorld(vec3(dot(a_modelRow0, p), dot(a_modelRow1, p), dot(a_modelRow2, p)));
  v_world = world;
  v_uv = a_uv;
  v_color = a_color;
  v_shadowPosition = u_shadowMatrix * vec4(world, 1.0);
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
