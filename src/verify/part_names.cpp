#include "verify/part_names.h"

#include "common/paths_and_files.h"
#include "uf_part.h"

namespace hlm {

namespace {

bool part_manager_active() {
  logical active = FALSE;
  if (UF_is_ugmanager_active(&active) != 0) return false;
  return active != FALSE;
}

}  // namespace

std::string get_output_dir(tag_t part) {
  if (!part_manager_active()) return "";
  char directory[UF_MAX_FSPEC_BUFSIZE] = {};
  if (UF_UGMGR_ask_export_directory(part, directory) != 0) return "";
  return directory;
}

std::string get_part_name(tag_t part) {
  char name[UF_MAX_FSPEC_BUFSIZE] = {};
  if (UF_PART_ask_part_name(part, name) != 0) return "";
  if (!part_manager_active()) return name;
  char number[UF_MAX_NAME_BUFSIZE] = {};
  char revision[UF_MAX_NAME_BUFSIZE] = {};
  char file_type[UF_MAX_NAME_BUFSIZE] = {};
  char file_name[UF_MAX_NAME_BUFSIZE] = {};
  if (UF_UGMGR_decode_part_filename(name, number, revision, file_type, file_name) != 0) return "";
  return std::string(number) + "_" + revision;
}

std::string default_base_name(tag_t part) {
  std::string name = get_part_name(part);
  // Four characters are the extension of a native part file; a shorter name
  // has no extension to lose and is kept whole rather than cut out of range.
  if (name.size() >= 4) name.resize(name.size() - 4);
  return getfile(name, SEPARATOR);
}

}  // namespace hlm
