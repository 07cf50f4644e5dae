// Selecting solids, faceting them and writing a model file.
#include "model/model_export.h"

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "model/model_file_names.h"
#include "model/model_file_options.h"
#include "model_formats/model_file_output.h"
#include "model_formats/model_formats.h"
#include "model_formats/triangle_stream.h"
#include "session/host_call_report.h"
#include "session/host_state.h"
#include "session/messages.h"
#include "session/output_names.h"
#include "session/text_catalogue.h"
#include "uf_cam.h"
#include "uf_csys.h"
#include "uf_facet.h"
#include "uf_part.h"

namespace hlm {
namespace {

constexpr const char* kSource = "selectmodel";
constexpr const char* kOpenError = "tvPolyError:Could not open TORVANE model file";
constexpr const char* kFacetError =
    "stlError4:Incorrect data returned from UG. Torvane model could not be created";

// Model file format code by (STL?, binary?).
struct FormatRow {
  bool stl;
  bool binary;
  int code;
};
constexpr FormatRow kFormatTable[] = {
    {false, false, kPolygonText},
    {false, true, kPolygonBinary},
    {true, false, kStlText},
    {true, true, kStlBinary},
};

// The solids the user picked; the host highlighted them, and the tag array
// is host memory. Ending the selection unhighlights and releases them on
// every path.
struct Selection {
  Selection() = default;
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  ~Selection() {
    for (tag_t solid : solids()) UF_DISP_set_highlight(solid, 0);
    UF_free(objects);
  }
  std::span<const tag_t> solids() const {
    return objects && count > 0 ? std::span<const tag_t>(objects, static_cast<std::size_t>(count))
                                : std::span<const tag_t>();
  }
  int count = 0;
  tag_t* objects = nullptr;
};

// The rows of three vectors as the host's `double[][3]` arrays: a Vec3 is
// laid out as its three doubles.
double (*as_rows(std::array<Vec3, 3>& vectors))[3] {
  static_assert(sizeof(std::array<Vec3, 3>) == sizeof(double[3][3]));
  return reinterpret_cast<double(*)[3]>(vectors.data());
}

// The facet request: the host's defaults with 3 edges, double storage and,
// when set, the model tolerance; it becomes the host's default.
UF_FACET_parameters_t prepare_facet_request(double tolerance) {
  UF_FACET_parameters_t request{};
  request.version = -2;
  request.max_facet_edges = 3;
  request.curve_max_length = 1000.0;
  request.specify_convex_facets = TRUE;
  request.number_storage_type = UF_FACET_TYPE_DOUBLE;
  request.view_direction[2] = 1.0;
  HLM_REPORT(kSource, UF_FACET_ask_default_parameters(&request));
  request.max_facet_edges = 3;
  request.number_storage_type = UF_FACET_TYPE_DOUBLE;
  if (tolerance > 0.0) {
    request.specify_surface_tolerance = TRUE;
    request.surface_dist_tolerance = tolerance;
    request.specify_curve_tolerance = TRUE;
    request.curve_dist_tolerance = tolerance;
  }
  HLM_REPORT(kSource, UF_FACET_set_default_parameters(&request));
  return request;
}

// The base of a model file's name: the base typed, else the kind's own.
std::string model_base_name(std::string_view base, ModelKind kind) {
  return std::string(base.empty() ? model_kind_names(kind).default_base : base);
}

// "_stk.stl" for an STL file, ".stk" for a polygon model file.
std::string model_file_ending(ModelKind kind) {
  const std::string suffix(model_kind_names(kind).suffix);
  return get_output_file_type() == kStlModelFile ? "_" + suffix + ".stl" : "." + suffix;
}

Frame output_frame(int coordinate_option) {
  if (coordinate_option == kMcsCoordinates) return get_mcs_matrix(NULL_TAG);
  if (coordinate_option == kWcsCoordinates) return get_wcs_matrix();
  return kIdentityFrame;
}

// Why a model file could not be made: the message to show (a catalogue
// literal, or the host's own text naming the solid) and whether it is a
// host text.
struct FacetFailure {
  std::string message;
  bool host_text = false;
};

// Streams the facets of every solid into the sink. Fails for a solid the
// host cannot facet (its text names the solid), a facet that is not a
// triangle with three normals, or a model without any triangle.
// Vertices and normals are brought into `frame` when `transform` is set.
std::optional<FacetFailure> write_facets(ModelSink& sink, int format, std::span<const tag_t> solids,
                                         UF_FACET_parameters_t& request, bool transform,
                                         const Frame& frame, std::uint32_t& triangles) {
  TriangleStream stream(sink, format);
  for (tag_t solid : solids) {
    tag_t model = NULL_TAG;
    if (const int status = UF_FACET_facet_solid(solid, &request, &model)) {
      const std::string text = host_fail_message(status);
      if (text.empty()) return FacetFailure{kFacetError};
      return FacetFailure{text, true};
    }
    int facet = UF_FACET_NULL_FACET_ID;
    // A failing cycle ends the solid too, so that a model the host cannot
    // step through is not cycled for ever.
    while (UF_FACET_cycle_facets(model, &facet) == 0 && facet != UF_FACET_NULL_FACET_ID) {
      // The host writes straight into the records the writer reads.
      std::array<Vec3, 3> p, n;
      int vertex_count = 0;
      int normal_count = 0;
      UF_FACET_ask_normals_of_facet(model, facet, &normal_count, as_rows(n));
      UF_FACET_ask_vertices_of_facet(model, facet, &vertex_count, as_rows(p));
      if (vertex_count != 3 || normal_count != 3) return FacetFailure{kFacetError};
      if (transform) {
        for (int i = 0; i < 3; ++i) {
          p[i] = transform_point_inv(p[i], frame);
          n[i] = transform_vector_inv(n[i], frame);
        }
      }
      stream.add(p[0], p[1], p[2], n[0], &n[1], &n[2]);
      ++triangles;
    }
  }
  stream.finish();
  // A header without triangles would replace a good model with nothing.
  if (triangles == 0) return FacetFailure{kFacetError};
  return std::nullopt;
}

}  // namespace

std::string get_model_filename(std::string_view base, ModelKind kind) {
  return model_base_name(base, kind) + model_file_ending(kind);
}
int get_model_file_format() {
  const bool stl = get_output_file_type() == kStlModelFile;
  const bool binary = get_output_file_format() != kTextModelFile;
  for (const auto& row : kFormatTable) {
    if (row.stl == stl && row.binary == binary) return row.code;
  }
  return kPolygonText;  // not reached: the table covers every pair
}

int initProc(UF_UI_selection_p_t select, void*) {
  UF_UI_mask_t solids = {UF_solid_type, 0, 0};
  const int status =
      UF_UI_set_sel_mask(select, UF_UI_SEL_MASK_CLEAR_AND_ENABLE_SPECIFIC, 1, &solids);
  return status == 0 ? UF_UI_SEL_SUCCESS : UF_UI_SEL_FAILURE;
}

namespace {

// A rewrite that failed leaves the earlier file at `path`: it keeps its
// place in the user file too, though a removal before this selection let go
// of its name.
void keep_earlier_file(ModelKind kind, const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) set_model_file_name(kind, path);
}

}  // namespace

int selectModel(ModelKind kind, std::string_view output_dir, std::string_view base) {
  const std::string prompt = "Select " + std::string(model_kind_names(kind).label);
  int response = 0;
  Selection selection;
  if (UF_UI_select_with_class_dialog(prompt.c_str(), prompt.c_str(),
                                     UF_UI_SEL_SCOPE_WORK_PART_AND_OCC, initProc, nullptr,
                                     &response, &selection.count, &selection.objects) != 0) {
    return 1;
  }
  if (response != UF_UI_OK || selection.count <= 0) {
    return response == UF_UI_CANCEL || response == UF_UI_ERROR ? 1 : 0;
  }
  // Refused before the name names a file: the user file could not name it.
  if (refuse_unfit_output_names({std::string(output_dir), std::string(base)})) return 1;
  const std::string path = output_file_name({std::string(output_dir), model_base_name(base, kind)},
                                            model_file_ending(kind));
  ModelFileOutput output(path);
  if (!output.is_open()) {
    log_line(output.error());
    show_error(kOpenError);
    return 1;
  }
  const int coordinate_option = get_output_file_coordinate();
  const Frame frame = output_frame(coordinate_option);
  const int format = get_model_file_format();
  write_polygon_file_header(output.sink(), format, 1);
  UF_FACET_parameters_t request = prepare_facet_request(get_output_file_tolerance(kind));
  std::uint32_t triangles = 0;
  if (const auto failure =
          write_facets(output.sink(), format, selection.solids(), request,
                       coordinate_option > kAbsoluteCoordinates, frame, triangles)) {
    // The earlier model file of this kind stays, and stays the one named.
    output.discard();
    keep_earlier_file(kind, path);
    if (failure->host_text) {
      show_error_text(failure->message);
    } else {
      show_error(failure->message);
    }
    return 1;
  }
  write_polygon_file_trailer(output.sink(), format, triangles);
  if (!output.commit()) {
    log_line(output.error());
    show_error(kOpenError);
    keep_earlier_file(kind, path);
    return 1;
  }
  set_model_file_name(kind, path);
  return 0;
}

}  // namespace hlm
