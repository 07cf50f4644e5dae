// The triangles of a solid as the host keeps them: compact, built once, and
// read in place by the facet walk (no triangle is built per facet asked).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "sim.h"

namespace hlm::sim {

// Memory for a mesh's large arrays that the kernel may back with huge pages
// (a read of millions of facets then takes far fewer page faults), nullptr
// when there is none. Released with release_bulk.
void* allocate_bulk(std::size_t bytes);
void release_bulk(void* memory) noexcept;

// An allocator for those arrays. It leaves elements uninitialised until
// written, so that a reader fills fresh memory once instead of after zeroes.
template <class T>
struct BulkAllocator {
  using value_type = T;
  BulkAllocator() = default;
  template <class U>
  BulkAllocator(const BulkAllocator<U>&) noexcept {}
  T* allocate(std::size_t count) {
    if (void* memory = allocate_bulk(count * sizeof(T))) return static_cast<T*>(memory);
    throw std::bad_alloc();
  }
  void deallocate(T* memory, std::size_t) noexcept { release_bulk(memory); }
  template <class U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
  bool operator==(const BulkAllocator&) const noexcept { return true; }
};

template <class T>
using BulkVector = std::vector<T, BulkAllocator<T>>;

struct FacetMesh {
  // One of three layouts holds the facets:
  // - corners of a binary STL file, 9 floats per facet, exactly as written;
  BulkVector<float> float_corners;
  // - corners of a text STL file or of inline triangles, 9 doubles per facet;
  BulkVector<double> double_corners;
  // - a tessellated solid: nodes in the solid's coordinates, each with its
  //   surface normal (NaN where the surface has none), and each facet as
  //   three node indices, wound outward.
  BulkVector<Vec3> nodes;
  BulkVector<Vec3> node_normals;
  BulkVector<std::array<std::uint32_t, 3>> node_facets;

  // Inline triangles may bring their own vertex normals, 9 per facet.
  std::vector<double> corner_normals;

  // Coordinates are multiplied by `scale` on the way out (a file written in
  // other units than the part's).
  double scale = 1.0;
  // Bounds of the facets' corners, unscaled; empty (low > high) without
  // facets.
  Vec3 low{1.0, 1.0, 1.0};
  Vec3 high{0.0, 0.0, 0.0};

  std::size_t size() const {
    if (!node_facets.empty()) return node_facets.size();
    if (!float_corners.empty()) return float_corners.size() / 9;
    return double_corners.size() / 9;
  }
  bool empty() const { return size() == 0; }

  // The facet's three corners in the part's units.
  void corners(std::size_t facet, double out[][3]) const;
  // The facet's three vertex normals: given ones as they are; a surface
  // normal where it agrees with the facet's own normal; else the facet's
  // own normal (zero for an STL facet without area).
  void normals(std::size_t facet, double out[][3]) const;

  // Widens the bounds to hold `point` (unscaled).
  void include(double x, double y, double z);
  // The bounds in the part's units; throws std::runtime_error without facets.
  std::pair<Vec3, Vec3> bounds() const;
};

}  // namespace hlm::sim
