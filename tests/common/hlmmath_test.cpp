#include "hlmmath.h"

#include <gtest/gtest.h>

#include "geolib4.h"

namespace {

// p given in the frame, in the parent: p * R + T.
Vec3 to_parent(const Vec3& p, const Frame& f) {
  Vec3 r{};
  for (int j = 0; j < 3; ++j) {
    r[j] = f[9 + j];
    for (int i = 0; i < 3; ++i) r[j] += p[i] * f[i * 3 + j];
  }
  return r;
}

// A frame whose axes are the unit axes rotated by x, then y, then z degrees.
Frame rotated_frame(double x, double y, double z, const Vec3& origin) {
  Frame f{};
  for (int axis = 0; axis < 3; ++axis) {
    Vec3 v{};
    v[axis] = 1.0;
    xrotate(x, v);
    yrotate(y, v);
    zrotate(z, v);
    for (int j = 0; j < 3; ++j) f[axis * 3 + j] = v[j];
  }
  for (int j = 0; j < 3; ++j) f[9 + j] = origin[j];
  return f;
}

void expect_near(const Vec3& actual, const Vec3& expected) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << "component " << i;
}

void expect_near(const Frame& actual, const Frame& expected) {
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << "entry " << i;
}

TEST(Frames, InverseTransformOfPointsAndVectors) {
  Vec3 p = {1.5, -2, 3};
  transform_point_inv(p, kIdentityFrame);
  EXPECT_EQ(p, (Vec3{1.5, -2, 3}));

  const Frame shifted = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 0, 0};
  Vec3 origin = {10, 0, 0};
  transform_point_inv(origin, shifted);
  EXPECT_EQ(origin, (Vec3{0, 0, 0}));

  // X along parent Y, Y along parent -X, origin (1, 2, 3).
  const Frame turned = {0, 1, 0, -1, 0, 0, 0, 0, 1, 1, 2, 3};
  Vec3 q = {1, 3, 3};
  transform_point_inv(q, turned);
  EXPECT_EQ(q, (Vec3{1, 0, 0}));
  Vec3 v = {1, 3, 3};
  transform_vector_inv(v, turned);
  EXPECT_EQ(v, (Vec3{3, -1, 3}));

  const Frame f = rotated_frame(30, -40, 125, {4, -5, 6});
  const Vec3 local = {0.25, 7, -3};
  Vec3 back = to_parent(local, f);
  transform_point_inv(back, f);
  expect_near(back, local);
}

TEST(Frames, InverseAndComposition) {
  const Frame f = rotated_frame(15, 60, -100, {1, 2, 3});
  Frame inv{};
  mat_inverse(f, inv);
  Frame both{};
  matmul(both, f, inv);
  expect_near(both, kIdentityFrame);
  matmul(both, inv, f);
  expect_near(both, kIdentityFrame);

  // Composition: a point of A, through A and then B, lands where A∘B puts it.
  const Frame a = rotated_frame(-20, 10, 45, {0, 1, -1});
  const Frame b = rotated_frame(90, 0, 30, {5, 0, 2});
  Frame ab{};
  matmul(ab, a, b);
  const Vec3 p = {1, -2, 0.5};
  expect_near(to_parent(p, ab), to_parent(to_parent(p, a), b));

  // A relative to B: a point of A expressed in B.
  Frame rel{};
  matrel(rel, a, b);
  Vec3 in_b = to_parent(p, a);
  transform_point_inv(in_b, b);
  expect_near(to_parent(p, rel), in_b);
}

TEST(Frames, ResultMayBeAnOperand) {
  const Frame a = rotated_frame(10, 20, 30, {1, 2, 3});
  const Frame b = rotated_frame(-5, 45, 80, {-1, 0, 4});
  Frame expected{};
  matmul(expected, a, b);
  Frame in_place = a;
  matmul(in_place, in_place, b);
  EXPECT_EQ(in_place, expected);

  Frame inv{};
  mat_inverse(a, inv);
  Frame self = a;
  mat_inverse(self, self);
  EXPECT_EQ(self, inv);
}

TEST(Frames, ConvertRotation) {
  Frame f;
  f.fill(7.0);
  mat_convert({1, 2, 3, 4, 5, 6, 7, 8, 9}, f);
  EXPECT_EQ(f, (Frame{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}));
}

}  // namespace
