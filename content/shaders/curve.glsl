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

// A surface normal at p carried through the same bend: the bend's Jacobian J = [R t; 0 1] (R the
// turn about z, t how the bent x and y change with z) moves normals by its inverse transpose.
vec3 BendNormal(vec3 p, vec3 n) {
  float a = (p.z - u_curveOriginZ) * 0.01;
  float turning = a > 0.0 ? 2.0 * u_curve.z : 0.0;
  float theta = turning * a;
  float c = cos(theta);
  float s = sin(theta);
  vec2 turned = vec2(c * n.x - s * n.y, s * n.x + c * n.y);
  vec2 t = 0.01 * (turning * vec2(-s * p.x - c * p.y, c * p.x - s * p.y) +
                   2.0 * a * vec2(u_curve.x * 32.0, u_curve.y));
  return normalize(vec3(turned, n.z - dot(t, turned)));
}
