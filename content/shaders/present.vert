// The scene picture stretched over the window: a quad of two triangles (corners 0 1 2 and 0 2 3 of
// (0,0) (1,0) (1,1) (0,1)), taken from the vertex id.
precision highp float;

out vec2 v_uv;

void main() {
  int corner = gl_VertexID < 3 ? gl_VertexID : (gl_VertexID == 3 ? 0 : gl_VertexID - 2);
  vec2 uv = vec2(float(corner == 1 || corner == 2), float(corner >= 2));
  v_uv = uv;
  gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
}
