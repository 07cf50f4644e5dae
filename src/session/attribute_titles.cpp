// The part attribute titles that are built from names and numbers.
#include "session/attribute_titles.h"

#include "common/paths_and_files.h"

namespace hlm::titles {
namespace {

// "HLM<group><what>".
std::string group_title(std::string_view group, std::string_view what) {
  // E.g. group "G1" and what "TpNum" give "HLMG1TpNum"; the group's name is used as it stands.
  std::string title = "HLM";
  title.append(group).append(what);
  return title;
}

}  // namespace

// E.g. entry 2, row 3 gives "HLMWcsValue2_3".
std::string wcs_value(int entry, int row) {
  return "HLMWcsValue" + std::to_string(entry) + "_" + std::to_string(row);
}

std::string group_toolpath_count(std::string_view group) { return group_title(group, "TpNum"); }

// The index is written without padding, e.g. 10 gives "HLM<group>TpFile10".
std::string group_toolpath_file(std::string_view group, int index) {
  return group_title(group, "TpFile" + std::to_string(index));
}

std::string group_in_process(std::string_view group) { return group_title(group, "InProcess"); }

std::string group_user_template(std::string_view group) {
  return group_title(group, "UsrTemplate");
}

std::string toolpath_orientation(std::string_view toolpath_path) {
  return getfile(toolpath_path, SEPARATOR);
}

}  // namespace hlm::titles
