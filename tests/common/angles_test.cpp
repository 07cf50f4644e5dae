/*
 * Tests the axis rotations and the decomposition of a 3x3 row matrix back into X, Y and Z angles
 * in degrees. rows_of builds a matrix by turning each unit axis about X, then Y, then Z. decompose
 * hands the nine values and a transpose flag to get_matrix_angles_in_degrees. The frame and random
 * tests feed flag 0 the rows and flag 1 the transposed matrix, and expect the same angles both
 * times. Further cases cover quarter turns, tiny angles that must come out as exact zeros, and a
 * null matrix.
 */
#include "common/frames_and_angles.h"

#include <gtest/gtest.h>

#include <random>

using namespace hlm;

namespace {

// Three angles in degrees, in rows_of's order: X first, then Y, then Z.
struct angles {
  double x, y, z;
};

// Rows are the unit axes rotated about X by x, then Y by y, then Z by z.
Rotation9 rows_of(const angles& a) {
  Rotation9 m{};
  for (int axis = 0; axis < 3; ++axis) {
    Vec3 v{};
    v[axis] = 1.0;
    v = xrotate(a.x, v);
    v = yrotate(a.y, v);
    v = zrotate(a.z, v);
    // Row `axis` holds the image of unit axis `axis`. With {0, 0, 90}, X goes to (0, 1, 0) and Y
    // goes to (-1, 0, 0), which is the "X along Y" frame below.
    for (int j = 0; j < 3; ++j) m[axis * 3 + j] = v[j];
  }
  return m;
}

Rotation9 transposed(const Rotation9& m) {
  // Swaps rows and columns, so flag 1 gets the same rotation stored column by column.
  return {m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]};
}

angles decompose(const Rotation9& m, int transpose) {
  const RotationAngles a = get_matrix_angles_in_degrees(m.data(), transpose);
  return {a.x, a.y, a.z};
}

TEST(AxisRotation, QuarterTurns) {
  struct row {
    Vec3 (*rotate)(double, const Vec3&);
    Vec3 from, to;
  };
  // Turning `from` by +90 degrees must give `to`, a right-handed quarter turn about each axis.
  const row rows[] = {
      {xrotate, {0, 1, 0}, {0, 0, 1}}, {xrotate, {0, 0, 1}, {0, -1, 0}},
      {yrotate, {0, 0, 1}, {1, 0, 0}}, {yrotate, {1, 0, 0}, {0, 0, -1}},
      {zrotate, {1, 0, 0}, {0, 1, 0}}, {zrotate, {0, 1, 0}, {-1, 0, 0}},
  };
  for (const auto& r : rows) {
    const Vec3 v = r.rotate(90, r.from);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], r.to[i], 1e-15);
  }
  // Any X rotation leaves a vector on X unchanged, and EXPECT_EQ demands it exactly, with no
  // tolerance.
  EXPECT_EQ(xrotate(37, {2, 0, 0}), (Vec3{2, 0, 0}));
}

TEST(MatrixAngles, KnownFrames) {
  struct row {
    const char* what;
    Rotation9 rows;
    angles expected;
  };
  const row rows[] = {
      {"X along Y", {0, 1, 0, -1, 0, 0, 0, 0, 1}, {0, 0, 90}},
      {"X along -Y", {0, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 0, -90}},
      {"X along Z", {0, 0, 1, 0, 1, 0, -1, 0, 0}, {0, -90, 0}},
      {"X along -Z", {0, 0, -1, 0, 1, 0, 1, 0, 0}, {0, 90, 0}},
      {"Y along Z", {1, 0, 0, 0, 0, 1, 0, -1, 0}, {90, 0, 0}},
      {"half turn about Z", {-1, 0, 0, 0, -1, 0, 0, 0, 1}, {0, 0, 180}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    for (int t : {0, 1}) {
      const angles a = decompose(t ? transposed(r.rows) : r.rows, t);
      EXPECT_NEAR(a.x, r.expected.x, 1e-12);
      EXPECT_NEAR(a.y, r.expected.y, 1e-12);
      EXPECT_NEAR(a.z, r.expected.z, 1e-12);
    }
  }
}

TEST(MatrixAngles, ExactZeros) {
  const Rotation9 identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Angles of 5e-7 degrees, which the decomposition is expected to snap to exact 0.0. The all-zero
  // case uses the literal identity instead.
  const angles tiny_cases[] = {
      {0, 0, 0}, {5e-7, 0, 0}, {0, 5e-7, 0}, {0, 0, 5e-7}, {-5e-7, 5e-7, -5e-7}};
  for (const auto& tiny : tiny_cases) {
    const Rotation9 m = tiny.x == 0 && tiny.y == 0 && tiny.z == 0 ? identity : rows_of(tiny);
    const angles a = decompose(m, 0);
    EXPECT_EQ(a.x, 0.0);
    EXPECT_EQ(a.y, 0.0);
    EXPECT_EQ(a.z, 0.0);
  }
  // A turn well above the tolerance is kept.
  EXPECT_NEAR(decompose(rows_of({0, 0, 1e-3}), 0).z, 1e-3, 1e-8);
}

TEST(MatrixAngles, RandomRotationsDecomposeToTheirAngles) {
  // A fixed seed makes every run draw the same 500 rotations, so a failure can be reproduced.
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> full(-179.9, 179.9);
  // Y stays inside ±89.9 because at ±90 the X and Z turns act about the same axis and cannot be
  // told apart.
  std::uniform_real_distribution<double> half(-89.9, 89.9);
  for (int i = 0; i < 500; ++i) {
    const angles in{full(random), half(random), full(random)};
    const Rotation9 m = rows_of(in);
    for (int t : {0, 1}) {
      const angles out = decompose(t ? transposed(m) : m, t);
      ASSERT_NEAR(out.x, in.x, 1e-8) << in.x << " " << in.y << " " << in.z << " t=" << t;
      ASSERT_NEAR(out.y, in.y, 1e-8) << in.x << " " << in.y << " " << in.z << " t=" << t;
      ASSERT_NEAR(out.z, in.z, 1e-8) << in.x << " " << in.y << " " << in.z << " t=" << t;
    }
  }
}

TEST(MatrixAngles, NoMatrixGivesZeros) {
  // A null matrix yields three zeros rather than a fault.
  const RotationAngles a = get_matrix_angles_in_degrees(nullptr, 0);
  EXPECT_EQ(a.x, 0.0);
  EXPECT_EQ(a.y, 0.0);
  EXPECT_EQ(a.z, 0.0);
}

}  // namespace
