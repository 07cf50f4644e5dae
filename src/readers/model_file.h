// The four model file formats as plain values: triangles with their
// vertices and normals, and the readers of each format.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "readers/read_problem.h"
#include "readers/vec3.h"

namespace hlm::readers {

// The format codes of the model file writer.
enum class ModelFormat { kPolygonBinary = 0, kPolygonText = 1, kStlText = 2, kStlBinary = 3 };

struct ModelTriangle {
  std::array<Vec3, 3> vertices{};
  std::array<Vec3, 3> normals{};  // the first `normal_count` are given
  int normal_count = 1;           // 3 for vertex normals, 1 for a facet normal

  bool operator==(const ModelTriangle&) const = default;
};

struct ModelFile {
  ModelFormat format = ModelFormat::kPolygonText;
  std::string title;  // the STL header's name or title text
  std::vector<ModelTriangle> triangles;
};

// A polygon model, text or binary records as its head says.
ReadResult<ModelFile> read_polygon_model(std::string_view bytes, const std::string& file);
// An STL file, text or binary as its bytes show.
ReadResult<ModelFile> read_stl_model(std::string_view bytes, const std::string& file);
// Any of the four formats, told by the bytes.
ReadResult<ModelFile> read_model_file(std::string_view bytes, const std::string& file);

}  // namespace hlm::readers
