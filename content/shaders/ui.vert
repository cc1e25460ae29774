// Screen-space triangles (the UI stage, the frame-time overlay) in pixels from the top left.
precision highp float;

layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_gray;

uniform vec2 u_screenSize;

out vec2 v_uv;
out vec4 v_color;
out float v_gray;

void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_gray = a_gray.x;
  vec2 ndc = a_position / u_screenSize * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
