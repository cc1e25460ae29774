// Linear fog by depth along the camera's view: clear up to the start distance, all fog colour from
// the end distance on. The vertex shader evaluates the fog plane (the amount is linear in the world
// position, so interpolating it is exact); the fragment shader only clamps it.
// Declared highp: both stages read them, and OpenGL ES links a uniform only at one precision.
uniform highp vec4 u_fog;       // rgb: colour; a: 1 when fog is on for this camera
uniform highp vec4 u_fogPlane;  // dot(vec4(world, 1), u_fogPlane) = (depth - start) / (end - start)

float FogCoordinate(vec3 world) { return dot(vec4(world, 1.0), u_fogPlane); }
float FogAmount(float coordinate) { return u_fog.a * clamp(coordinate, 0.0, 1.0); }
