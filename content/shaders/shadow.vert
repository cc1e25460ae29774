// The depth of the shadow casters as the sun sees them, bent like the picture.
precision highp float;
#include "curve.glsl"

layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_modelRow0;
layout(location = 3) in vec4 a_modelRow1;
layout(location = 4) in vec4 a_modelRow2;

uniform mat4 u_viewProjection;

void main() {
  vec4 p = vec4(a_position, 1.0);
  vec3 world = BendWorld(vec3(dot(a_modelRow0, p), dot(a_modelRow1, p), dot(a_modelRow2, p)));
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
