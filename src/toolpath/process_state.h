// The process options' module state, shared by the getters and setters, the
// machine-file readers and the Process Options dialog.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace hlm {

namespace toolpath {

// The three machine-component roles a model can be attached to.
struct ComponentRole {
  const char* type;           // the machine file's COMPTYPE value
  const char* option_item;    // the dialog's option menu of the role
  const char* label_item;     // its label
  const char* label_literal;  // the label's catalogue text
};

inline constexpr std::size_t kStockRole = 0;
inline constexpr std::size_t kFixtureRole = 1;
inline constexpr std::size_t kDesignRole = 2;

inline constexpr std::array<ComponentRole, 3> kComponentRoles = {{
    {"STOCK", "OPTION_STOCK_NAME", "LABEL_STOCK_NAME", "ProcessOptionsStockName:Stock Name"},
    {"FIXTURE", "OPTION_FIXTURE_NAME", "LABEL_FIXTURE_NAME",
     "ProcessOptionsFixtureName:Fixture Name"},
    {"DESIGN", "OPTION_DESIGN_NAME", "LABEL_DESIGN_NAME", "ProcessOptionsDesignName:Design Name"},
}};

struct ProcessState {
  int process_mode = 0;
  int cut_mode = 0;
  int tp_type = 0;                         // 0 APT (CLSF), 1 G-code
  int op_on = 0;                           // Zephran
  std::optional<std::string> op_libname;   // never an empty text
  std::vector<std::string> machine_names;  // post-processors, while the dialog is open
  int machine_type = 0;
  // The template whose machine components are loaded, and the names by role.
  std::optional<std::string> usr_template;
  std::array<std::vector<std::string>, 3> component_names;
  std::array<int, 3> component_index{};
};

ProcessState& process_state();

}  // namespace toolpath

}  // namespace hlm
