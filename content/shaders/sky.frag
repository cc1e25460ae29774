// The sky: the sky material's colour (times its texture when TEXTURED, wrapped around the horizon)
// overhead, fading into the horizon colour (the fog colour when fog is on) towards the horizon.
precision mediump float;

in highp vec3 v_direction;

uniform vec4 u_skyColor;
uniform vec3 u_horizonColor;
#ifdef TEXTURED
uniform sampler2D u_texture;
#endif

layout(location = 0) out vec4 fragColor;

void main() {
  highp vec3 direction = normalize(v_direction);
  vec3 sky = u_skyColor.rgb;
#ifdef TEXTURED
  float u = atan(direction.x, direction.z) * 0.15915494 + 0.5;
  sky *= texture(u_texture, vec2(u, clamp(direction.y, 0.0, 1.0))).rgb;
#endif
  float t = smoothstep(-0.05, 0.3, direction.y);
  fragColor = vec4(mix(u_horizonColor, sky, t), 1.0);
}
