// Particles as quads facing the camera: a corner per vertex, the particle per instance.
precision highp float;
#include "curve.glsl"
#include "fog.glsl"

layout(location = 0) in vec2 a_corner;      // -1..1
layout(location = 1) in vec4 a_centerSize;  // xyz: world centre; w: size
layout(location = 2) in vec4 a_color;

uniform mat4 u_viewProjection;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;

out vec2 v_corner;
flat out vec4 v_color;
out float v_fog;

void main() {
  vec3 center = BendWorld(a_centerSize.xyz);
  vec3 world = center + (a_corner.x * u_cameraRight + a_corner.y * u_cameraUp) * (a_centerSize.w * 0.5);
  v_corner = a_corner;
  v_color = a_color;
  v_fog = FogCoordinate(world);
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
