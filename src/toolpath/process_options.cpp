// The process options' state with its getters and setters.
#include <cstddef>

#include "toolpath/process_options.h"
#include "toolpath/process_state.h"

namespace hlm {

namespace toolpath {

// A function-local static, so one state is built on the first call and shared by every caller.
ProcessState& process_state() {
  static ProcessState state;
  return state;
}

}  // namespace toolpath

using toolpath::process_state;

namespace {

// The chosen name of a role; none when the index is outside its names (a
// negative index included).
std::optional<std::string> chosen_component(std::size_t role) {
  const auto& state = process_state();
  // Names and indices are indexed by role, so role must be below three.
  const std::vector<std::string>& names = state.component_names[role];
  const int index = state.component_index[role];
  // An index of -1, or of 2 with only two names, gives nullopt.
  if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return std::nullopt;
  return names[static_cast<std::size_t>(index)];
}

}  // namespace

int get_process_mode() { return process_state().process_mode; }
int get_process_cut_mode() { return process_state().cut_mode; }
int get_process_tp_type() { return process_state().tp_type; }
int get_process_machine_type() { return process_state().machine_type; }
int get_process_op_mode() { return process_state().op_on; }
// Returns a copy of the optional library name.
std::optional<std::string> get_process_op_lib() { return process_state().op_libname; }

std::optional<std::string> get_process_stock_name() {
  return chosen_component(toolpath::kStockRole);
}
std::optional<std::string> get_process_fixture_name() {
  return chosen_component(toolpath::kFixtureRole);
}
std::optional<std::string> get_process_design_name() {
  return chosen_component(toolpath::kDesignRole);
}

void set_process_mode(int mode) { process_state().process_mode = mode; }
void set_process_cut_mode(int mode) { process_state().cut_mode = mode; }
void set_process_tp_type(int type) { process_state().tp_type = type; }
void set_process_machine_type(int type) { process_state().machine_type = type; }
void set_process_op_mode(int mode) { process_state().op_on = mode; }

// Null and empty paths both clear the library, which keeps op_libname from holding empty text.
void set_process_op_lib(const char* path) {
  auto& library = process_state().op_libname;
  if (path == nullptr || *path == '\0') {
    library.reset();
  } else {
    library = path;
  }
}

// Replaces the whole state with defaults, including the loaded template, the component names and
// the machine names.
void reset_process_options() { process_state() = toolpath::ProcessState{}; }

}  // namespace hlm
