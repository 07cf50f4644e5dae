// Host operations: the work part, object names, deletion, highlighting, the
// part manager and the work view.
//
// Part-manager names are encoded as "@DB/<number>/<revision>" with optional
// "/<file type>/<file name>" after them; the file type defaults to "master"
// and the file name to "". Number and revision are never empty.
#include <algorithm>
#include <string>
#include <vector>

#include "internal.h"
#include "uf_part.h"

namespace {

using namespace hlm::sim;

constexpr std::string_view kEncodedPrefix = "@DB/";

// Splits on every separator and keeps empty fields: "a//b" gives {"a", "", "b"} and "" gives {""}.
// At the last field, find returns npos, and the substr length npos - start takes the rest of the
// text.
std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    fields.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

// The group and every group and operation below it, parents first.
std::vector<tag_t> subtree(tag_t group) {
  // The list grows while it is being walked, so the members of each visited node are appended and
  // visited in turn. Every parent comes before its members.
  std::vector<tag_t> tags{group};
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const Node& node = session().nodes.at(tags[i]);
    tags.insert(tags.end(), node.members.begin(), node.members.end());
  }
  return tags;
}

// Deleting a program group takes its members with it, as the host's
// navigator does; callers move what they want to keep out first.
int delete_program_group(const Node& group) {
  Cam& cam = session().cam;
  // The program root is refused before anything is detached or erased.
  if (group.tag == cam.program_root) {
    return fail(kWrongObjectKind, "The program root " + group.name + " cannot be deleted");
  }
  // Detaching the group from its parent first keeps the parent's member list from holding a tag
  // that is about to be erased.
  if (Node* parent = find_node(group.parent)) std::erase(parent->members, group.tag);
  // Each removed tag also leaves the navigator selection and the highlights, so neither refers to
  // a node that no longer exists.
  for (tag_t tag : subtree(group.tag)) {
    std::erase(cam.navigator_selection, tag);
    host_state().highlights.erase(tag);
    session().nodes.erase(tag);
  }
  return 0;
}

bool object_exists(tag_t object) {
  const Session& s = session();
  // Anything with a name exists, and so does the work part's own tag.
  return object_name(object) != nullptr || (s.part && s.part->tag == object);
}

}  // namespace

extern "C" {

tag_t UF_ASSEM_ask_work_part(void) {
  // The operation has no status; an injected failure answers "no part".
  if (injected_failure("UF_ASSEM_ask_work_part")) return NULL_TAG;
  return session().part ? session().part->tag : NULL_TAG;
}

int UF_PART_ask_units(tag_t part, int* units) {
  // The same order holds through these entry points: an injected failure first, then the part tag,
  // then the output pointer.
  if (int status = injected_failure("UF_PART_ask_units")) return status;
  if (int status = check_part(part)) return status;
  if (units == nullptr) return fail(kBadArgument, "No place for the units");
  *units = session().part->units;
  return 0;
}

int UF_PART_ask_part_name(tag_t part, char name[UF_MAX_FSPEC_BUFSIZE]) {
  if (int status = injected_failure("UF_PART_ask_part_name")) return status;
  if (int status = check_part(part)) return status;
  // copy_to_buffer's status is the result, so a name too long for the buffer is reported there.
  return copy_to_buffer(session().part->name, name, UF_MAX_FSPEC_BUFSIZE);
}

int UF_OBJ_ask_name(tag_t object, char name[UF_MAX_NAME_BUFSIZE]) {
  if (int status = injected_failure("UF_OBJ_ask_name")) return status;
  const std::string* object_text = object_name(object);
  if (object_text == nullptr) {
    return fail(kUnknownObject, "Object " + std::to_string(object) + " has no name");
  }
  return copy_to_buffer(*object_text, name, UF_MAX_NAME_BUFSIZE);
}

int UF_OBJ_delete_object(tag_t object) {
  if (int status = injected_failure("UF_OBJ_delete_object")) return status;
  // Zones are tried first: erase returns the number removed, so a zone tag is deleted with nothing
  // else checked. Program groups come next. Any other existing object is refused as a kind this
  // host cannot delete, and a tag that names nothing is refused as unknown.
  if (session().zones.erase(object) > 0) return 0;
  const Node* node = find_node(object);
  if (node != nullptr && node->kind == NodeKind::kProgramGroup) {
    return delete_program_group(*node);
  }
  if (!object_exists(object)) {
    return fail(kUnknownObject, "No object " + std::to_string(object) + " to delete");
  }
  return fail(kWrongObjectKind,
              "Object " + std::to_string(object) + " cannot be deleted by this host");
}

int UF_DISP_set_highlight(tag_t object, int highlight) {
  if (int status = injected_failure("UF_DISP_set_highlight")) return status;
  if (!object_exists(object)) {
    return fail(kUnknownObject, "No object " + std::to_string(object) + " to highlight");
  }
  // Any nonzero request is stored as 1.
  host_state().highlights[object] = highlight != 0 ? 1 : 0;
  return 0;
}

int UF_is_ugmanager_active(logical* active) {
  if (int status = injected_failure("UF_is_ugmanager_active")) return status;
  if (active == nullptr) return fail(kBadArgument, "No place for the answer");
  *active = session().part_manager.active ? TRUE : FALSE;
  return 0;
}

int UF_UGMGR_ask_export_directory(tag_t part, char directory[UF_MAX_FSPEC_BUFSIZE]) {
  if (int status = injected_failure("UF_UGMGR_ask_export_directory")) return status;
  if (int status = check_part(part)) return status;
  // The part is checked before the part manager's state, so a bad tag is reported even while the
  // manager is inactive.
  if (!session().part_manager.active) {
    return fail(kPartManagerInactive, "The part manager is not active");
  }
  return copy_to_buffer(session().part_manager.export_directory, directory, UF_MAX_FSPEC_BUFSIZE);
}

int UF_UGMGR_decode_part_filename(const char* encoded, char number[UF_MAX_NAME_BUFSIZE],
                                  char revision[UF_MAX_NAME_BUFSIZE],
                                  char file_type[UF_MAX_NAME_BUFSIZE],
                                  char file_name[UF_MAX_NAME_BUFSIZE]) {
  if (int status = injected_failure("UF_UGMGR_decode_part_filename")) return status;
  if (encoded == nullptr) return fail(kBadArgument, "No encoded name");
  const std::string_view text(encoded);
  if (!text.starts_with(kEncodedPrefix)) {
    return fail(kBadEncodedName, "Not an encoded part-manager name: " + std::string(text));
  }
  // After the prefix, "@DB/123/A/spec/x.prt" splits into {"123", "A", "spec", "x.prt"}.
  std::vector<std::string> fields = split(text.substr(kEncodedPrefix.size()), '/');
  // "@DB/123/A" passes, while "@DB/123" and "@DB//A" fail. "@DB/123/A/" passes with an empty third
  // field, which becomes "master" below.
  if (fields.size() < 2 || fields.size() > 4 || fields[0].empty() || fields[1].empty()) {
    return fail(kBadEncodedName, "Not an encoded part-manager name: " + std::string(text));
  }
  // Missing fields become empty strings, so the file type falls back to "master" and the file name
  // stays empty.
  fields.resize(4);
  if (fields[2].empty()) fields[2] = "master";
  for (const std::string& field : fields) {
    // The comparison is >=, so a field must be shorter than the buffer size. A field of
    // UF_MAX_NAME_BUFSIZE - 1 characters is the longest accepted.
    if (field.size() >= UF_MAX_NAME_BUFSIZE) {
      return fail(kTextTooLong, "A field of " + std::string(text) + " is too long");
    }
  }
  // Checked first so that nothing is written when any field is refused.
  char* buffers[] = {number, revision, file_type, file_name};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // A refusal from copy_to_buffer is returned as it is.
    if (int status = copy_to_buffer(fields[i], buffers[i], UF_MAX_NAME_BUFSIZE)) return status;
  }
  return 0;
}

// Only an empty view name is accepted; it copies the nine values of the work part's work_view into
// matrix.
int uc6433(const char* view_name, double matrix[9]) {
  if (int status = injected_failure("uc6433")) return status;
  if (view_name == nullptr || matrix == nullptr) return fail(kBadArgument, "No view or matrix");
  // Arguments are checked first, then the work part, then the view name.
  if (!session().part) return fail(kNoWorkPart, "No work part is open");
  if (view_name[0] != '\0') {
    return fail(kUnknownView, std::string("No view named ") + view_name);
  }
  std::copy(session().part->work_view.begin(), session().part->work_view.end(), matrix);
  return 0;
}

}  // extern "C"
