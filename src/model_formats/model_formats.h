// The four model file formats: TORVANE polygon model (binary records, code 0;
// text, code 1) and STL (text, code 2; binary, code 3). A model is a header,
// one record per triangle, then a trailer, all written to a ModelSink.
#pragma once

#include <cstdint>

#include "common/frames_and_angles.h"
#include "model_formats/model_sink.h"

namespace hlm {

enum ModelFileFormat : int {
  kPolygonBinary = 0,
  kPolygonText = 1,
  kStlText = 2,
  kStlBinary = 3,
};

// The header of the format; nothing for an unknown code.
void write_polygon_file_header(ModelSink& out, int format, int model_count);
// One triangle: vertices p1..p3 and normal n1, plus n2 and n3 for three
// vertex normals (both null: one normal). 0, or -2 for an unknown code.
int write_polygon_file_data(ModelSink& out, int format, const Vec3& p1, const Vec3& p2,
                            const Vec3& p3, const Vec3& n1, const Vec3* n2, const Vec3* n3);
// Text STL: the "endsolid" line; binary STL: the triangle count at byte 80;
// nothing for the polygon formats.
void write_polygon_file_trailer(ModelSink& out, int format, std::uint32_t triangle_count);

}  // namespace hlm
