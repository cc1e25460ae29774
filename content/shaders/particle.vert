// Particles as quads facing the camera: a corner per vertex, the particle per instance. A streak is
// a quad lengthened along its line as the camera sees it (the line laid onto the camera's plane).
precision highp float;
#include "curve.glsl"
#include "fog.glsl"

layout(location = 0) in vec2 a_corner;      // -1..1
layout(location = 1) in vec4 a_centerSize;  // xyz: world centre; w: size
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_stretch;     // xyz: the streak's world-space line, or zero

uniform mat4 u_viewProjection;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;

out vec2 v_corner;
flat out vec4 v_color;
out float v_fog;

void main() {
  vec3 center = BendWorld(a_centerSize.xyz);
  float half_size = a_centerSize.w * 0.5;
  vec2 line = vec2(dot(a_stretch.xyz, u_cameraRight), dot(a_stretch.xyz, u_cameraUp));
  float len = length(line);
  vec2 along = len > 1e-4 ? line / len : vec2(1.0, 0.0);
  vec3 axis = along.x * u_cameraRight + along.y * u_cameraUp;
  vec3 across = -along.y * u_cameraRight + along.x * u_cameraUp;
  vec3 world = center + axis * (a_corner.x * (half_size + 0.5 * len)) + across * (a_corner.y * half_size);
  v_corner = a_corner;
  v_color = a_color;
  v_fog = FogCoordinate(world);
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
