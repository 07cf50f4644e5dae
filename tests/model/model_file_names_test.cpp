// The remembered model file of each kind.
#include "model/model_file_names.h"

#include <gtest/gtest.h>

#include <string>

using namespace hlm;

namespace {

// The fixture clears the remembered names before and after every test, so each test starts with no
// names set and leaves none behind for the next.
class ModelFileNames : public testing::Test {
 protected:
  void SetUp() override { reset_model_file_names(); }
  void TearDown() override { reset_model_file_names(); }
};

// Each of the three kinds keeps its own path. Setting a kind again replaces its earlier path, and
// the other kinds keep theirs, as the Design check after the Stock change shows.
TEST_F(ModelFileNames, EachKindHasItsOwnSlot) {
  set_model_file_name(ModelKind::kDesign, "/out/HLMPart.dsn");
  set_model_file_name(ModelKind::kStock, "/out/HLMStock.stk");
  set_model_file_name(ModelKind::kFixture, "/out/HLMFixture.fxt");
  EXPECT_EQ(get_model_file_name(ModelKind::kDesign), "/out/HLMPart.dsn");
  EXPECT_EQ(get_model_file_name(ModelKind::kStock), "/out/HLMStock.stk");
  EXPECT_EQ(get_model_file_name(ModelKind::kFixture), "/out/HLMFixture.fxt");

  set_model_file_name(ModelKind::kStock, "/out/other.stk");  // replaces
  EXPECT_EQ(get_model_file_name(ModelKind::kStock), "/out/other.stk");
  EXPECT_EQ(get_model_file_name(ModelKind::kDesign), "/out/HLMPart.dsn");
}

// An empty path does not store an empty string: it makes the getter return std::nullopt. A
// 600-character name comes back whole, so paths are not cut to a fixed length.
TEST_F(ModelFileNames, EmptyPathsForgetAndLongOnesStayWhole) {
  set_model_file_name(ModelKind::kDesign, "/out/a.dsn");
  set_model_file_name(ModelKind::kDesign, "");
  EXPECT_EQ(get_model_file_name(ModelKind::kDesign), std::nullopt);

  const std::string long_path = "/out/" + std::string(600, 'x') + ".dsn";
  set_model_file_name(ModelKind::kFixture, long_path);
  EXPECT_EQ(get_model_file_name(ModelKind::kFixture), long_path);
}

TEST(ModelKinds, OneTableNamesEveryKind) {
  // The icons of the main dialog, the files, the tolerances and the
  // attributes: each kind has its own of each, and none is missing.
  EXPECT_EQ(model_kind_of_icon(0), ModelKind::kDesign);
  // Icon indexes 0, 1 and 2 map to Design, Stock and Fixture in that order. Index 3 and -1 lie
  // outside the three and give std::nullopt rather than a kind.
  EXPECT_EQ(model_kind_of_icon(1), ModelKind::kStock);
  EXPECT_EQ(model_kind_of_icon(2), ModelKind::kFixture);
  EXPECT_EQ(model_kind_of_icon(3), std::nullopt);
  EXPECT_EQ(model_kind_of_icon(-1), std::nullopt);
  const ModelKindNames design = model_kind_names(ModelKind::kDesign);
  EXPECT_EQ(design.label, "Part");
  EXPECT_EQ(design.suffix, "dsn");
  EXPECT_STREQ(design.tolerance_item, "PART_TOL");
  EXPECT_EQ(design.tolerance_attribute, "HLMFilePartTol");
  EXPECT_EQ(design.file_attribute, "HLMPartFilename");
  EXPECT_EQ(model_kind_names(ModelKind::kStock).file_attribute, "HLMStockFilename");
  EXPECT_EQ(model_kind_names(ModelKind::kFixture).tolerance_attribute, "HLMFileFixtureTol");
}

}  // namespace
