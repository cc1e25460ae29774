// The bent world: the level publishes how far the road bends (the world-curve globals), and every
// vertex is moved by the same formula the game uses on the CPU to place labels over it, measured
// from the camera's z.
uniform vec3 u_curve;          // the world-curve globals x, y, z
uniform float u_curveOriginZ;  // the camera's world z

vec3 BendWorld(vec3 p) {
  float a = (p.z - u_curveOriginZ) * 0.01;
  float theta = 2.0 * u_curve.z * max(a, 0.0);
  float c = cos(theta);
  float s = sin(theta);
  return vec3(c * p.x - s * p.y + a * a * u_curve.x * 32.0, s * p.x + c * p.y + a * a * u_curve.y, p.z);
}
