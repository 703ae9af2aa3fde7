// Rotation matrices and the perspective projection, in 32-bit floats so results repeat bit for bit.
#include "gui/projection.h"

#include <cmath>

Matrix3 RotationMatrix(float a, float b, float c) {
  // Degrees are turned to radians with a float pi, so every step stays in 32-bit floats.
  const float to_radians = 3.14159265358979323846f / 180.0f;
  a *= to_radians;
  b *= to_radians;
  c *= to_radians;
  float ca = std::cos(a), sa = std::sin(a);
  float cb = std::cos(b), sb = std::sin(b);
  float cc = std::cos(c), sc = std::sin(c);
  Matrix3 r;
  r.m[0][0] = cb * ca;
  r.m[0][1] = -cb * sa;
  r.m[0][2] = sb;
  r.m[1][0] = cc * sa + sc * sb * ca;
  r.m[1][1] = cc * ca - sc * sb * sa;
  r.m[1][2] = -sc * cb;
  r.m[2][0] = sc * sa - cc * sb * ca;
  r.m[2][1] = sc * ca + cc * sb * sa;
  r.m[2][2] = cc * cb;
  return r;
}

ProjectedPoint ProjectPoint(float x, float y, const Matrix3& m, float px, float py, float pz) {
  ProjectedPoint p;
  // Only the x and y columns are used because the point lies in the object's plane at z = 0.
  // Unrotated at pz = -200, depth is 200 and the scale -pz / depth is 1.
  p.depth = x * m.m[2][0] + y * m.m[2][1] - pz;
  p.y = -(x * m.m[1][0] + y * m.m[1][1]) * pz / p.depth + py;
  p.x = -(x * m.m[0][0] + y * m.m[0][1]) * pz / p.depth + px;
  return p;
}
