// One triangle over the whole viewport at the far plane, drawn after the opaque surfaces so that it
// only fills what they left. The view direction at the far plane is linear over the screen, so the
// corners' directions interpolate exactly.
precision highp float;

uniform mat4 u_clipToWorldDirection;  // inverse of projection times camera rotation

out vec3 v_direction;

void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = u_clipToWorldDirection * vec4(corner, 1.0, 1.0);
  v_direction = far.xyz / far.w;
  gl_Position = vec4(corner, 1.0, 1.0);
}
