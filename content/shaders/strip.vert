// Lines, trails and 3D text: vertices built on the CPU in the unbent world.
precision highp float;
#include "curve.glsl"
#include "fog.glsl"

layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;

uniform mat4 u_viewProjection;

out vec2 v_uv;
out vec4 v_color;
out float v_fog;

void main() {
  vec3 world = BendWorld(a_position);
  v_uv = a_uv;
  v_color = a_color;
  v_fog = FogCoordinate(world);
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
