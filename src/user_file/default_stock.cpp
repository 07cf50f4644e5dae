// The default stock: a box around the part from the host's box zone, placed
// in the coordinates the model files use, and its block in the user file.
#include <cmath>
#include <cstring>
#include <optional>

#include "common/frames_and_angles.h"
#include "model/model_export.h"
#include "model/model_file_options.h"
#include "session/host_state.h"
#include "session/messages.h"
#include "uf.h"
#include "uf_facet.h"
#include "uf_part.h"
#include "uf_ui.h"
#include "user_file/user_file.h"
#include "user_file/user_file_run.h"
#include "user_file/user_file_sections.h"

namespace hlm {

namespace {

constexpr const char* kZoneBaseName = "hlmstock";
constexpr const char* kZoneName = "hlmstock1";
constexpr double kSameTolerance = 1e-06;

// The box zones the host made, released when done.
struct ZoneArray {
  tag_t* zones = nullptr;
  int count = 0;
  ~ZoneArray() { UF_free(zones); }
};

struct Box {
  Vec3 centre{};
  Vec3 half{};
  std::array<Vec3, 3> axes{};
};

bool read_zone(tag_t zone, Box& box) {
  char name[UF_MAX_NAME_BUFSIZE] = {};
  std::strncpy(name, kZoneName, UF_MAX_NAME_BUFSIZE - 1);
  double axes[9] = {};
  if (UF_FLTR_ask_box_zone(zone, name, box.centre.data(), box.half.data(), axes) != 0) return false;
  for (int a = 0; a < 3; ++a)
    for (int k = 0; k < 3; ++k) box.axes[a][k] = axes[3 * a + k];
  return true;
}

// Full extents along the world axes and the corner at the negative end of
// each of the box's own axes.
void box_extent(const Box& box, Vec3& size, Vec3& corner) {
  for (int k = 0; k < 3; ++k) {
    double reach = 0.0;
    double offset = 0.0;
    for (int a = 0; a < 3; ++a) {
      reach += std::fabs(box.half[a] * box.axes[a][k]);
      offset += box.half[a] * box.axes[a][k];
    }
    size[k] = 2.0 * reach;
    corner[k] = box.centre[k] - offset;
  }
}

// Moves the corner and the axes into the MCS (1) or WCS (2) when the model
// files are written there.
void express_in_output_frame(Vec3& corner, std::array<Vec3, 3>& axes) {
  const int coordinate = get_output_file_coordinate();
  if (coordinate != kMcsCoordinates && coordinate != kWcsCoordinates) return;
  const Frame frame = coordinate == kMcsCoordinates ? get_mcs_matrix(NULL_TAG) : get_wcs_matrix();
  corner = transform_point_inv(corner, frame);
  for (Vec3& axis : axes) axis = transform_vector_inv(axis, frame);
}

Vec3 rotation_angles(const std::array<Vec3, 3>& axes) {
  Rotation9 rows{};
  for (int a = 0; a < 3; ++a)
    for (int k = 0; k < 3; ++k) rows[3 * a + k] = axes[a][k];
  const Frame frame = mat_convert(rows);
  const RotationAngles angles = get_matrix_angles_in_degrees(frame.data(), 0);
  return {angles.x, angles.y, angles.z};
}

}  // namespace

// The part's box: 0 with size, corner and rotation set, 1 on any failure.
int getStockData(tag_t part, Vec3& size, Vec3& position, Vec3& rotation) {
  const int divisions[3] = {1, 1, 1};
  ZoneArray made;
  if (UF_FLTR_auto_create_box_zones(part, kZoneBaseName, divisions, 1, 0, 0.0, &made.zones,
                                    &made.count) != 0 ||
      made.count != 1 || made.zones == nullptr)
    return 1;
  const tag_t zone = made.zones[0];
  Box box;
  if (!read_zone(zone, box)) {
    UF_OBJ_delete_object(zone);
    return 1;
  }
  box_extent(box, size, position);
  express_in_output_frame(position, box.axes);
  rotation = rotation_angles(box.axes);
  // The zone served only to measure the part; it must not stay in it.
  return UF_OBJ_delete_object(zone) == 0 ? 0 : 1;
}

// 1 when every element pair differs by less than 1e-06, else 0.
int same_matrix(const Frame& a, const Frame& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(std::fabs(a[i] - b[i]) < kSameTolerance)) return 0;
  return 1;
}

std::optional<StockBox> measure_default_stock(tag_t part) {
  StockBox box;
  if (getStockData(part, box.size, box.position, box.rotation) == 0) return box;
  show_error("errorDefaultStock:Could not create default stock", UF_UI_MSG_POS_CURSOR);
  return std::nullopt;
}

// Writes the stock's box, or a unit box at the origin when the part has none.
void write_default_stock_block(UsrText& out, const std::optional<StockBox>& box) {
  if (!box) {
    out.put("\t\t\t\t\t\t    BEGIN_BLOCK (1 1 1)\n");
    out.put("\t\t\t\t\t\t      VISIBLE_FLAG   = TRUE\n");
    out.put("\t\t\t\t\t\t      COLOR_INDEX    = 0\n");
    out.put("\t\t\t\t\t\t      COLLISION      = YES\n");
    out.put("\t\t\t\t\t\t      POSITION  = 0 0 0\n");
    out.put("\t\t\t\t\t\t      ROTATION  = 0 0 0\n");
  } else {
    out.put("\t\t\t\t\t\t    BEGIN_BLOCK (%f %f %f)\n",
            {fixed6(box->size[0]), fixed6(box->size[1]), fixed6(box->size[2])});
    out.put("\t\t\t\t\t\t      VISIBLE_FLAG   = TRUE\n");
    out.put("\t\t\t\t\t\t      COLOR_INDEX    = 0\n");
    out.put("\t\t\t\t\t\t      COLLISION      = YES\n");
    out.put("\t\t\t\t\t\t      POSITION  = %f %f %f\n",
            {fixed6(box->position[0]), fixed6(box->position[1]), fixed6(box->position[2])});
    out.put("\t\t\t\t\t\t      ROTATION  = %f %f %f\n",
            {fixed6(box->rotation[0]), fixed6(box->rotation[1]), fixed6(box->rotation[2])});
  }
  out.put("\t\t\t\t\t\t    END_BLOCK\n");
}

}  // namespace hlm
