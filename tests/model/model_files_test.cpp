// The remembered model file of each kind.
#include "model_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fixture clears the names before and after every test, so each test starts with no path
// remembered.
class model_files : public testing::Test {
 protected:
  void SetUp() override { reset_model_file_names(); }
  void TearDown() override { reset_model_file_names(); }
};

// This interface names the kinds by the label strings "Part", "Stock" and "Fixture". Each label
// has its own slot, and setting a label again replaces its path.
TEST_F(model_files, each_kind_has_its_own_slot) {
  set_model_file_name("Part", "/out/HLMPart.dsn");
  set_model_file_name("Stock", "/out/HLMStock.stk");
  set_model_file_name("Fixture", "/out/HLMFixture.fxt");
  EXPECT_EQ(get_model_file_name("Part"), "/out/HLMPart.dsn");
  EXPECT_EQ(get_model_file_name("Stock"), "/out/HLMStock.stk");
  EXPECT_EQ(get_model_file_name("Fixture"), "/out/HLMFixture.fxt");

  set_model_file_name("Stock", "/out/other.stk");  // replaces
  EXPECT_EQ(get_model_file_name("Stock"), "/out/other.stk");
  EXPECT_EQ(get_model_file_name("Part"), "/out/HLMPart.dsn");
}

TEST_F(model_files, labels_are_exact_and_empty_paths_forget) {
  set_model_file_name("Part", "/out/a.dsn");
  // Labels must match exactly. Other case, a trailing space, another word or an empty label store
  // nothing and read back as std::nullopt, and "Part" keeps its path.
  for (const char* label : {"part", "PART", "Design", "", "Part "}) {
    set_model_file_name(label, "/out/wrong.dsn");
    EXPECT_EQ(get_model_file_name(label), std::nullopt) << label;
  }
  EXPECT_EQ(get_model_file_name("Part"), "/out/a.dsn");

  set_model_file_name("Part", "");
  EXPECT_EQ(get_model_file_name("Part"), std::nullopt);
  set_model_file_name("Part", "/out/b.dsn");
  // A null path forgets the name, just as an empty one does.
  set_model_file_name("Part", nullptr);
  EXPECT_EQ(get_model_file_name("Part"), std::nullopt);

  const std::string long_path = "/out/" + std::string(600, 'x') + ".dsn";
  // The 600-character path passed as a C string comes back whole.
  set_model_file_name("Fixture", long_path.c_str());
  EXPECT_EQ(get_model_file_name("Fixture"), long_path);
}

}  // namespace
