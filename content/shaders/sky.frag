// The sky: the sky material's colour (times its texture, wrapped around the horizon) overhead,
// fading into the horizon colour (the fog colour when fog is on) towards the horizon.
precision highp float;

in vec2 v_ndc;

uniform mat4 u_clipToWorldDirection;  // inverse of projection times camera rotation
uniform vec4 u_skyColor;
uniform vec3 u_horizonColor;
uniform sampler2D u_texture;

layout(location = 0) out vec4 fragColor;

void main() {
  vec4 far = u_clipToWorldDirection * vec4(v_ndc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w);
  float u = atan(direction.x, direction.z) * 0.15915494 + 0.5;
  float v = clamp(direction.y, 0.0, 1.0);
  vec3 sky = u_skyColor.rgb * texture(u_texture, vec2(u, v)).rgb;
  float t = smoothstep(-0.05, 0.3, direction.y);
  fragColor = vec4(mix(u_horizonColor, sky, t), 1.0);
}
