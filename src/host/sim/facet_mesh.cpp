#include "facet_mesh.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace hlm::sim {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this, ordinary memory: huge pages would only waste their rest.
constexpr std::size_t kBulkThreshold = 4 * kHugePage;
// A cross product this long (or not finite) may have lost its direction to
// overflow in the squares.
constexpr double kHugeLength = 1e150;

// winding_normal for corners whose differences or products leave the range
// of a double (coordinates near 1e160 overflow the squares, near 1e308 the
// differences; near 1e-160 the products vanish): the corners are scaled to
// the largest of their coordinates before the differences, and the
// differences to their own largest before the cross product, so that a
// facet with any area gets its finite unit normal, and one without gets
// zero.
[[gnu::noinline]] Vec3 scaled_winding_normal(const Vec3& a, const Vec3& b, const Vec3& c) {
  double largest = 0.0;
  for (const Vec3* p : {&a, &b, &c}) {
    for (const double x : *p) largest = std::max(largest, std::abs(x));
  }
  if (!(largest > 0.0) || !std::isfinite(largest)) return {0.0, 0.0, 0.0};
  double u[3], v[3];
  double u_largest = 0.0, v_largest = 0.0;
  for (int k = 0; k < 3; ++k) {
    u[k] = b[k] / largest - a[k] / largest;
    v[k] = c[k] / largest - a[k] / largest;
    u_largest = std::max(u_largest, std::abs(u[k]));
    v_largest = std::max(v_largest, std::abs(v[k]));
  }
  if (!(u_largest > 0.0) || !(v_largest > 0.0)) return {0.0, 0.0, 0.0};
  for (int k = 0; k < 3; ++k) {
    u[k] /= u_largest;
    v[k] /= v_largest;
  }
  const double x = u[1] * v[2] - u[2] * v[1];
  const double y = u[2] * v[0] - u[0] * v[2];
  const double z = u[0] * v[1] - u[1] * v[0];
  const double length = std::sqrt(x * x + y * y + z * z);
  if (!(length > 0.0)) return {0.0, 0.0, 0.0};
  return {x / length, y / length, z / length};
}

// The unit normal of the triangle (a, b, c) by its winding, or zero when it
// has no area, computed as the host always has, so that model files keep
// their bytes; only corners beyond that computation's range take the scaled
// one.
[[gnu::always_inline]] inline Vec3 winding_normal(const Vec3& a, const Vec3& b, const Vec3& c) {
  const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const double x = u[1] * v[2] - u[2] * v[1];
  const double y = u[2] * v[0] - u[0] * v[2];
  const double z = u[0] * v[1] - u[1] * v[0];
  const double length = std::sqrt(x * x + y * y + z * z);
  if (length <= std::numeric_limits<double>::min() || !(length < kHugeLength)) {
    return scaled_winding_normal(a, b, c);
  }
  return {x / length, y / length, z / length};
}

// Three doubles to the host's output array, as plain stores (std::copy_n of
// three elements became a call to memmove per vector).
[[gnu::always_inline]] inline void put(const double* from, double* to) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

template <class Number>
[[gnu::always_inline]] inline Vec3 scaled(const Number* point, double scale) {
  return {static_cast<double>(point[0]) * scale, static_cast<double>(point[1]) * scale,
          static_cast<double>(point[2]) * scale};
}

// The facet's corners in the part's units. Inlined into its callers and
// written without loops, so that the corners stay in registers: read back
// from memory (two 8-byte stores read by one 16-byte load) they stalled the
// facet walk.
[[gnu::always_inline]] inline std::array<Vec3, 3> corner_points(const FacetMesh& mesh,
                                                                std::size_t facet) {
  const double scale = mesh.scale;
  if (!mesh.node_facets.empty()) {
    const auto& node = mesh.node_facets[facet];
    return {scaled(mesh.nodes[node[0]].data(), scale), scaled(mesh.nodes[node[1]].data(), scale),
            scaled(mesh.nodes[node[2]].data(), scale)};
  }
  if (!mesh.float_corners.empty()) {
    const float* corner = mesh.float_corners.data() + facet * 9;
    return {scaled(corner, scale), scaled(corner + 3, scale), scaled(corner + 6, scale)};
  }
  const double* corner = mesh.double_corners.data() + facet * 9;
  return {scaled(corner, scale), scaled(corner + 3, scale), scaled(corner + 6, scale)};
}

// The facet's own normal, or for a facet without area (at a pole, where
// nodes meet) the mean of its corners' surface normals.
[[gnu::always_inline]] inline Vec3 facet_normal(const FacetMesh& mesh, std::size_t facet,
                                                const std::array<Vec3, 3>& corner) {
  const Vec3 flat = winding_normal(corner[0], corner[1], corner[2]);
  if (flat != Vec3{0.0, 0.0, 0.0} || mesh.node_facets.empty()) return flat;
  Vec3 sum{0.0, 0.0, 0.0};
  for (std::uint32_t node : mesh.node_facets[facet]) {
    const Vec3& n = mesh.node_normals[node];
    if (std::isnan(n[0])) continue;
    for (int i = 0; i < 3; ++i) sum[i] += n[i];
  }
  const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
  if (length <= std::numeric_limits<double>::min()) return flat;
  return {sum[0] / length, sum[1] / length, sum[2] / length};
}

}  // namespace

void* allocate_bulk(std::size_t bytes) {
  if (bytes < kBulkThreshold) return std::malloc(bytes == 0 ? 1 : bytes);
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* memory = std::aligned_alloc(kHugePage, rounded);
  // Only advice: where the kernel does not take it, ordinary pages serve.
  if (memory != nullptr) ::madvise(memory, rounded, MADV_HUGEPAGE);
  return memory;
}

void release_bulk(void* memory) noexcept { std::free(memory); }

void FacetMesh::corners(std::size_t facet, double out[][3]) const {
  const std::array<Vec3, 3> points = corner_points(*this, facet);
  for (int k = 0; k < 3; ++k) put(points[k].data(), out[k]);
}

void FacetMesh::normals(std::size_t facet, double out[][3]) const {
  if (!corner_normals.empty()) {
    const double* normal = corner_normals.data() + facet * 9;
    for (int k = 0; k < 3; ++k) put(normal + 3 * k, out[k]);
    return;
  }
  const Vec3 flat = facet_normal(*this, facet, corner_points(*this, facet));
  for (int k = 0; k < 3; ++k) {
    const Vec3* surface = node_facets.empty() ? nullptr : &node_normals[node_facets[facet][k]];
    // A surface normal on the other side of the facet (a pole, a seam, a
    // badly parameterised surface) would turn the facet inside out.
    const bool agrees =
        surface != nullptr && !std::isnan((*surface)[0]) &&
        (*surface)[0] * flat[0] + (*surface)[1] * flat[1] + (*surface)[2] * flat[2] > 0.0;
    put((agrees ? *surface : flat).data(), out[k]);
  }
}

void FacetMesh::include(double x, double y, double z) {
  if (low[0] > high[0]) {
    low = high = {x, y, z};
    return;
  }
  low = {std::min(low[0], x), std::min(low[1], y), std::min(low[2], z)};
  high = {std::max(high[0], x), std::max(high[1], y), std::max(high[2], z)};
}

std::pair<Vec3, Vec3> FacetMesh::bounds() const {
  if (low[0] > high[0]) throw std::runtime_error("it has no triangles");
  Vec3 a{}, b{};
  for (int k = 0; k < 3; ++k) {
    a[k] = std::min(low[k] * scale, high[k] * scale);
    b[k] = std::max(low[k] * scale, high[k] * scale);
  }
  return {a, b};
}

}  // namespace hlm::sim
