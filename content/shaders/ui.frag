precision mediump float;

in vec2 v_uv;
in vec4 v_color;
in float v_gray;

uniform sampler2D u_texture;

layout(location = 0) out vec4 fragColor;

void main() {
  vec4 c = texture(u_texture, v_uv) * v_color;
  // Grayed objects: the colour's luminance.
  float luminance = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  fragColor = vec4(mix(c.rgb, vec3(luminance), v_gray), c.a);
}
