// Linear distance fog: clear up to the start distance, all fog colour from the end distance on.
uniform vec4 u_fog;       // rgb: colour; a: 1 when fog is on for this camera
uniform vec2 u_fogRange;  // start and end distance

float FogAmount(float distanceToCamera) {
  return u_fog.a * clamp((distanceToCamera - u_fogRange.x) / (u_fogRange.y - u_fogRange.x), 0.0, 1.0);
}
