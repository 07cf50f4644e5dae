// The process options' getters and setters.
#include "toolpath/process_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "toolpath/process_state.h"
#include "toolpath/toolpath_test_util.h"

using namespace hlm;

namespace toolpath_test {
namespace {

// An empty string and a null pointer both clear the library, so the getter reports nullopt, never
// "".
TEST(process_options, library_path_is_none_rather_than_empty) {
  reset_process_options();
  set_process_op_lib("/libs/zeph.olb");
  EXPECT_EQ(get_process_op_lib(), "/libs/zeph.olb");
  set_process_op_lib("");
  EXPECT_EQ(get_process_op_lib(), std::nullopt);
  set_process_op_lib("/libs/other.olb");
  // A non-empty path is set first, so this shows that nullptr clears a stored library.
  set_process_op_lib(nullptr);
  EXPECT_EQ(get_process_op_lib(), std::nullopt);
}

// The machine file gives the stock names {Bar, Billet}, the fixture names {Vise} and no design
// names. A getter returns a name only when the index lies within its list. Index 1 gives Billet
// but no fixture, and 2 and -1 give nothing.
TEST(process_options, component_name_only_for_an_index_among_the_names) {
  TempDir dir;
  write_file(dir / "m.mch",
             "Halmor Machine\n"
             "COMPONENT \"Bar\"\nCOMPTYPE \"STOCK\"\n"
             "COMPONENT \"Billet\"\nCOMPTYPE \"STOCK\"\n"
             "COMPONENT \"Vise\"\nCOMPTYPE \"FIXTURE\"\n");
  reset_process_options();
  get_machine_component_names(dir / "m.mch");
  struct Case {
    int index;
    std::optional<std::string> stock;
    std::optional<std::string> fixture;
  };
  const Case cases[] = {
      {0, "Bar", "Vise"},
      {1, "Billet", std::nullopt},
      {2, std::nullopt, std::nullopt},
      {-1, std::nullopt, std::nullopt},
  };
  // The component indices are written directly into the shared process state that the getters
  // read. All three entries get the same index in each case.
  auto& index = hlm::toolpath::process_state().component_index;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    index = {c.index, c.index, c.index};
    EXPECT_EQ(get_process_stock_name(), c.stock);
    EXPECT_EQ(get_process_fixture_name(), c.fixture);
    EXPECT_EQ(get_process_design_name(), std::nullopt);
  }
}

// Every setting is first moved away from its start. After the reset, the numeric settings read 0
// and the library reads nullopt.
TEST(process_options, reset_returns_every_setting_to_its_start) {
  set_process_mode(1);
  set_process_cut_mode(1);
  set_process_tp_type(1);
  set_process_machine_type(4);
  set_process_op_mode(1);
  set_process_op_lib("/z.olb");
  reset_process_options();
  EXPECT_EQ(get_process_mode(), 0);
  EXPECT_EQ(get_process_cut_mode(), 0);
  EXPECT_EQ(get_process_tp_type(), 0);
  EXPECT_EQ(get_process_machine_type(), 0);
  EXPECT_EQ(get_process_op_mode(), 0);
  EXPECT_EQ(get_process_op_lib(), std::nullopt);
}

}  // namespace
}  // namespace toolpath_test
