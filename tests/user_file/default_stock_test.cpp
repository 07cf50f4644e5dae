// The default stock: the part's box from the host's box zone, placed in the
// coordinates the models are written in, and its block in the user file;
// the matrix comparison of the saved coordinate systems.
#include <cmath>
#include <numbers>

#include "user_file/user_file_test_util.h"

using namespace hlm;

namespace usr_test {
namespace {

using Axes = std::array<Vec3, 3>;

// The axes of a frame turned by x about X, then y about Y, then z about Z
// (fixed axes), built from the plain rotation matrices.
Axes axes_from_angles(double x_deg, double y_deg, double z_deg) {
  // Degrees become radians; each angle then fills its own rotation matrix below.
  const double x = x_deg * std::numbers::pi / 180, y = y_deg * std::numbers::pi / 180,
               z = z_deg * std::numbers::pi / 180;
  const double rx[3][3] = {
      {1, 0, 0}, {0, std::cos(x), -std::sin(x)}, {0, std::sin(x), std::cos(x)}};
  const double ry[3][3] = {
      {std::cos(y), 0, std::sin(y)}, {0, 1, 0}, {-std::sin(y), 0, std::cos(y)}};
  const double rz[3][3] = {
      {std::cos(z), -std::sin(z), 0}, {std::sin(z), std::cos(z), 0}, {0, 0, 1}};
  Axes axes{};
  for (int a = 0; a < 3; ++a) {
    Vec3 v{};
    v[a] = 1;
    // Each unit axis is multiplied by rx, then ry, then rz, so it is turned about X first and Z
    // last. With angles (0, 0, 90) the X axis (1, 0, 0) ends as (0, 1, 0) and the Y axis as (-1,
    // 0, 0).
    for (const auto* m : {&rx, &ry, &rz}) {
      Vec3 r{};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i] += (*m)[i][j] * v[j];
      v = r;
    }
    // axes[a] is where unit axis a lands, which is column a of the combined matrix, kept here as a
    // row.
    axes[a] = v;
  }
  return axes;
}

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

sim::Mat9 mat9(const Axes& axes) {
  // The nine values go axis after axis, so each frame axis fills three consecutive entries.
  return {axes[0][0], axes[0][1], axes[0][2], axes[1][0], axes[1][1],
          axes[1][2], axes[2][0], axes[2][1], axes[2][2]};
}

class DefaultStockTest : public UsrFileTest {
 protected:
  // The stock lines of the model list.
  std::vector<std::string> stock_model(const std::string& text) {
    return section(text, "\t\t\t\t\t\t  BEGIN_MODEL", "\t\t\t\t\t\t  END_MODEL");
  }
  const std::vector<std::string> stock_head_ = usr_golden::stock_head();
};

TEST_F(DefaultStockTest, BoxAroundThePartInAbsoluteCoordinates) {
  // This box is joined with the 40 x 20 x 10 part at the origin. X runs 0..40, Y -3..30.25 and Z
  // 0..14. That gives size 40 33.25 14, and the position is the lowest corner, 0 -3 0.
  sim::add_inline_solid("BOSS", box_corners({5, -3, 2}, {12.5, 30.25, 14}));
  const std::string text = run();
  std::vector<std::string> expected = stock_head_;
  append(expected,
         usr_golden::stock_block("40.000000 33.250000 14.000000", "0.000000 -3.000000 0.000000",
                                 "0.000000 0.000000 0.000000"));
  expected.push_back(usr_golden::kModelEnd);
  EXPECT_EQ(stock_model(text), expected);
  EXPECT_TRUE(shown().empty());
  // The box zone used to measure the part must be gone after the run.
  EXPECT_TRUE(sim::session().zones.empty()) << "the measuring zone stays in the part";
}

TEST_F(DefaultStockTest, BoxExpressedInTheMcsOrTheWcs) {
  // Frames turned about all three axes; the stock's axes are the absolute
  // ones, so in the frame they read as the frame's axes transposed.
  struct Case {
    int coordinate;
    Vec3 angles;
    Vec3 origin;
  };
  // Coordinate 1 selects an operation under a turned MCS, and 2 turns the WCS. The last case is
  // the WCS of usr_golden::wcs_turned_stock_block.
  const std::vector<Case> cases = {{1, {30, -20, 45}, {100, 50, -10}},
                                   {2, {-60, 10, 120}, {-7.5, 0, 3}},
                                   {2, {0, 0, 90}, {100, 50, 0}}};
  for (const Case& c : cases) {
    // SetUp runs again for each case, so a case starts from what SetUp builds and not from the
    // previous case's frame.
    SetUp();
    const Axes frame = axes_from_angles(c.angles[0], c.angles[1], c.angles[2]);
    if (c.coordinate == 1) {
      const tag_t group = add_mcs("MCS_TURNED", mat9(frame), c.origin);
      sim::session().cam.navigator_selection = {
          sim::add_operation(program_, "OP_TURNED", NULL_TAG, group)};
    } else {
      set_wcs(mat9(frame), c.origin);
    }
    set_output_file_coordinate(c.coordinate);

    Vec3 size{}, position{}, rotation{};
    ASSERT_EQ(getStockData(part_, size, position, rotation), 0);
    EXPECT_EQ(size, (Vec3{40, 20, 10}));
    // The corner (0, 0, 0) seen from the frame.
    const Vec3 d = {-c.origin[0], -c.origin[1], -c.origin[2]};
    // The corner, relative to the frame origin, is projected on each frame axis. In the last case
    // d = (-100, -50, 0), X = (0, 1, 0) and Y = (-1, 0, 0), which gives -50, 100, 0.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(position[i], dot(d, frame[i]), 1e-9) << i;
    // The angles rebuild the absolute axes as seen from the frame.
    const Axes rebuilt = axes_from_angles(rotation[0], rotation[1], rotation[2]);
    for (int a = 0; a < 3; ++a)
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(rebuilt[a][k], frame[k][a], 1e-9) << "axis " << a << " component " << k;
    EXPECT_TRUE(sim::session().zones.empty());
  }
}

TEST_F(DefaultStockTest, WrittenBlockForTheWcsTurnedAboutZ) {
  set_wcs(kTurnedZ90, {100, 50, 0});
  set_output_file_coordinate(2);
  const std::string text = run();
  const auto model = stock_model(text);
  // There are 8 head lines, 7 block lines and END_MODEL; the comparison below skips the head.
  ASSERT_EQ(model.size(), 16u);
  std::vector<std::string> block = usr_golden::wcs_turned_stock_block();
  block.push_back(usr_golden::kModelEnd);
  EXPECT_EQ(std::vector<std::string>(model.begin() + 8, model.end()), block);
}

TEST_F(DefaultStockTest, FailureWritesTheUnitBlockAndSaysSo) {
  // The fall-back block writes plain integers, not the "%f" numbers of a measured box.
  std::vector<std::string> unit_block = usr_golden::stock_block("1 1 1", "0 0 0", "0 0 0");
  unit_block.push_back(usr_golden::kModelEnd);
  for (const char* failing :
       {"UF_FLTR_auto_create_box_zones", "UF_FLTR_ask_box_zone", "UF_OBJ_delete_object"}) {
    // The shown messages are cleared so that each failing call is checked on its own message
    // alone.
    sim::session().ui.clear();
    sim::fail_call(failing, 1601);
    const std::string text = run();
    std::vector<std::string> expected = stock_head_;
    append(expected, unit_block);
    EXPECT_EQ(stock_model(text), expected) << failing;
    EXPECT_EQ(shown(),
              (std::vector<Shown>{{"message", "Error!!!", "Could not create default stock"}}))
        << failing;
    EXPECT_TRUE(text.ends_with("END_USER_FILE\n")) << failing;
    // When the delete call fails the zone is not checked, because that run cannot be expected to
    // remove it.
    if (std::string(failing) != "UF_OBJ_delete_object") {
      EXPECT_TRUE(sim::session().zones.empty()) << failing;
    }
  }
}

TEST_F(DefaultStockTest, PartWithoutSolidsHasNoBox) {
  sim::reset();
  part_ = sim::create_part("/parts/empty.prt", 1);
  Vec3 size{}, position{}, rotation{};
  // A part without solids gives 1, while a measured box gives 0, as seen above.
  EXPECT_EQ(getStockData(part_, size, position, rotation), 1);
}

TEST_F(DefaultStockTest, StockGeometryDependsOnModelFileAndInProcessFile) {
  const std::string block = "\t\t\t\t\t\t    BEGIN_BLOCK (40.000000 20.000000 10.000000)";
  struct Case {
    const char* why;
    bool model_file, file_exists, in_process;
    std::string geometry;  // first line after the model head; "" for none
  };
  const std::vector<Case> cases = {
      {"model file", true, true, false, "BEGIN_POLY_FILE"},
      {"model file and in-process file", true, true, true, "BEGIN_POLY_FILE"},
      {"no model file", false, false, false, block},
      {"model file gone", true, false, false, block},
      {"in-process file only", false, false, true, ""},
      {"gone, with in-process file", true, false, true, ""},
  };
  for (const Case& c : cases) {
    reset_model_file_names();
    const std::string path = dir_ / "stock.dsn";
    fs::remove(path);
    if (c.file_exists) write_file(path, "");
    if (c.model_file) set_model_file_name(ModelKind::kStock, path);
    // The third argument of run is 1 only in the cases with an in-process file.
    const auto model = stock_model(run(1, 0, c.in_process ? 1 : 0));
    ASSERT_GE(model.size(), 9u) << c.why;
    EXPECT_EQ(std::vector<std::string>(model.begin(), model.begin() + 8), stock_head_) << c.why;
    if (c.geometry.empty()) {
      // No geometry line remains, only the 8 head lines and END_MODEL. This happens when an
      // in-process file exists and no model file is there to read.
      EXPECT_EQ(model.size(), 9u) << c.why;
    } else {
      EXPECT_NE(model[8].find(c.geometry), std::string::npos) << c.why << ": " << model[8];
    }
    EXPECT_EQ(model.back(), "\t\t\t\t\t\t  END_MODEL") << c.why;
  }
}

TEST(SameMatrix, EveryElementWithinOneMillionth) {
  const Frame base = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(same_matrix(base, base), 1);
  for (std::size_t i = 0; i < base.size(); ++i) {
    Frame near = base, off = base, nan = base;
    // The first nine entries (the identity) move down and the last three move up, so both signs
    // are tried just inside the bound.
    near[i] += i < 9 ? -9.9e-7 : 9.9e-7;
    // A difference of exactly 1e-6 at a zero entry must already fail, so the bound is strict.
    off[i] = base[i] == 0 ? 1e-6 : base[i] - 1.5e-6;
    nan[i] = std::nan("");
    EXPECT_EQ(same_matrix(base, near), 1) << i;
    EXPECT_EQ(same_matrix(base, off), 0) << i;
    // The arguments are swapped to check that the comparison does not depend on their order.
    EXPECT_EQ(same_matrix(off, base), 0) << i;
    // A NaN in any entry never compares as the same.
    EXPECT_EQ(same_matrix(base, nan), 0) << i;
  }
}

}  // namespace
}  // namespace usr_test
