// Rotation matrices from three angles and the perspective projection shared by graphics and text.
#pragma once

struct Matrix3 {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

struct ProjectedPoint {
  float x = 0;
  float y = 0;
  float depth = 0;
};

// Rows (cb·ca, −cb·sa, sb), (cc·sa + sc·sb·ca, cc·ca − sc·sb·sa, −sc·cb),
// (sc·sa − cc·sb·ca, sc·ca + cc·sb·sa, cc·cb), angles in degrees.
Matrix3 RotationMatrix(float a, float b, float c);

// Projects (x, y) of an object's own plane rotated by `m` and placed at (px, py, pz); the eye looks from
// the origin, so at pz = -200 with no rotation a point keeps its place offset by (px, py).
ProjectedPoint ProjectPoint(float x, float y, const Matrix3& m, float px, float py, float pz);
