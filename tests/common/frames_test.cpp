#include "common/frames_and_angles.h"

#include <gtest/gtest.h>

#include "common/frames_and_angles.h"

using namespace hlm;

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
    v = xrotate(x, v);
    v = yrotate(y, v);
    v = zrotate(z, v);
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
  EXPECT_EQ(transform_point_inv({1.5, -2, 3}, kIdentityFrame), (Vec3{1.5, -2, 3}));

  const Frame shifted = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 0, 0};
  EXPECT_EQ(transform_point_inv({10, 0, 0}, shifted), (Vec3{0, 0, 0}));

  // X along parent Y, Y along parent -X, origin (1, 2, 3).
  const Frame turned = {0, 1, 0, -1, 0, 0, 0, 0, 1, 1, 2, 3};
  EXPECT_EQ(transform_point_inv({1, 3, 3}, turned), (Vec3{1, 0, 0}));
  EXPECT_EQ(transform_vector_inv({1, 3, 3}, turned), (Vec3{3, -1, 3}));

  const Frame f = rotated_frame(30, -40, 125, {4, -5, 6});
  const Vec3 local = {0.25, 7, -3};
  expect_near(transform_point_inv(to_parent(local, f), f), local);
}

TEST(Frames, InverseAndComposition) {
  const Frame f = rotated_frame(15, 60, -100, {1, 2, 3});
  const Frame inv = mat_inverse(f);
  expect_near(matmul(f, inv), kIdentityFrame);
  expect_near(matmul(inv, f), kIdentityFrame);

  // Composition: a point of A, through A and then B, lands where A∘B puts it.
  const Frame a = rotated_frame(-20, 10, 45, {0, 1, -1});
  const Frame b = rotated_frame(90, 0, 30, {5, 0, 2});
  const Frame ab = matmul(a, b);
  const Vec3 p = {1, -2, 0.5};
  expect_near(to_parent(p, ab), to_parent(to_parent(p, a), b));

  // A relative to B: a point of A expressed in B.
  const Frame rel = matrel(a, b);
  expect_near(to_parent(p, rel), transform_point_inv(to_parent(p, a), b));
}

TEST(Frames, ConvertRotation) {
  EXPECT_EQ(mat_convert({1, 2, 3, 4, 5, 6, 7, 8, 9}), (Frame{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}));
}

}  // namespace
