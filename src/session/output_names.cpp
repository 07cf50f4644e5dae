#include "session/output_names.h"

#include "common/paths_and_files.h"

namespace hlm {

OutputNames read_output_names(DialogRef directory_ask, DialogRef base_ask) {
  OutputNames names;
  names.directory = ask_string(directory_ask, "OUTPUT_DIR").value_or("");
  names.base = ask_string(base_ask, "FILE_NAME").value_or("");
  return names;
}

std::string output_file_name(const OutputNames& names, std::string_view ending) {
  // The separator is judged on the expanded folder: "$OUT" may end in one.
  std::string name = expanded_path(names.directory);
  if (!name.empty() && name.back() != SEPARATOR) name += SEPARATOR;
  name += expanded_path(names.base);
  name += ending;
  return name;
}

}  // namespace hlm
