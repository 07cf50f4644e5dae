// Host operations: the tool-describing GRIP program. The stand-in host does
// not interpret GRIP; it answers as the tool list program does, from the
// part's tools, once the program file is found where the caller says.
//
// Arguments: 1) one double, the number of names in, the number described
// out (0.0 on failure); 2) 300 names of UF_MAX_NAME_BUFSIZE bytes; 3) 300
// rows of 19 doubles. Row i describes name i (matched without regard to
// case); an unknown name gets a row of kNotSet with p0 = 0.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "internal.h"
#include "uf.h"

namespace {

using namespace hlm::sim;

constexpr int kMaxTools = 300;
constexpr int kRowSize = 19;

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

const Tool* tool_named(std::string_view name) {
  for (const auto& [tag, tool] : session().tools) {
    if (same_name(tool.name, name)) return &tool;
  }
  return nullptr;
}

bool is_regular_file(const char* path) {
  struct stat info {};
  return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool arguments_fit(int count, const UF_args_t* args) {
  return count == 3 && args != nullptr && args[0].type == UF_GRIP_NUMBER &&
         args[0].address != nullptr && args[1].type == UF_GRIP_STRING_ARRAY &&
         args[1].length == kMaxTools && args[1].address != nullptr &&
         args[2].type == UF_GRIP_NUMBER_ARRAY && args[2].length == kMaxTools * kRowSize &&
         args[2].address != nullptr;
}

// The name in slot i; nullopt when the slot holds no terminated text, which
// is no tool's name (and must not be read past its end).
std::optional<std::string_view> name_in_slot(const char* names, int i) {
  const char* slot = names + static_cast<std::size_t>(i) * UF_MAX_NAME_BUFSIZE;
  const std::size_t length = strnlen(slot, UF_MAX_NAME_BUFSIZE);
  if (length == UF_MAX_NAME_BUFSIZE) return std::nullopt;
  return std::string_view(slot, length);
}

void fill_row(double* row, std::optional<std::string_view> name) {
  if (const Tool* tool = name ? tool_named(*name) : nullptr) {
    std::copy(tool->params.begin(), tool->params.end(), row);
    return;
  }
  std::fill(row, row + kRowSize, kNotSet);
  row[0] = 0.0;
}

}  // namespace

extern "C" {

int UF_call_grip(const char* program, int count, UF_args_p_t args) {
  if (int status = injected_failure("UF_call_grip")) return status;
  if (program == nullptr || !is_regular_file(program)) {
    return fail(kGripProgramMissing,
                std::string("GRIP program not found: ") + (program ? program : "(none)"));
  }
  if (!arguments_fit(count, args)) {
    return fail(kGripBadArguments, "GRIP arguments must be a number, 300 names and 5700 numbers");
  }
  double& tool_count = *static_cast<double*>(args[0].address);
  const auto* names = static_cast<const char*>(args[1].address);
  auto* rows = static_cast<double*>(args[2].address);
  const double wanted = tool_count;
  if (!(wanted >= 1.0 && wanted <= kMaxTools)) {
    // The program reports failure through the count, not the status.
    tool_count = 0.0;
    return 0;
  }
  const int n = static_cast<int>(wanted);
  for (int i = 0; i < n; ++i)
    fill_row(rows + static_cast<std::size_t>(i) * kRowSize, name_in_slot(names, i));
  tool_count = n;
  return 0;
}

}  // extern "C"
