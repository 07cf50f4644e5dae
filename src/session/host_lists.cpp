/*
 * Turns the tag arrays and name lists that the host's navigator and CAM queries hand out into
 * vectors of tags and strings, releasing the host memory right after the copy. Each query wrapper
 * reads into local variables, passes the array through take_tags or take_strings, and moves the
 * copy into the caller's vector only when the status is 0. A failing query therefore leaves the
 * caller's list as it was. The three name queries share one template that differs only in the host
 * call.
 */
#include "session/host_lists.h"

#include <array>

#include "session/host_call_report.h"
#include "uf_part.h"

#include "uf_cam.h"
#include "uf_ui.h"

namespace hlm {

std::vector<tag_t> take_tags(tag_t* tags, int count) {
  std::vector<tag_t> result;
  // A zero or negative count gives an empty vector, yet the array is still handed to UF_free
  // below.
  if (tags != nullptr && count > 0) result.assign(tags, tags + count);
  UF_free(tags);
  return result;
}

std::vector<std::string> take_strings(char** strings, int count) {
  std::vector<std::string> result;
  if (strings == nullptr) return result;
  // Null entries become "" so positions match the host's array; `count` bounds both the copy and
  // the release.
  for (int i = 0; i < count; ++i) result.emplace_back(strings[i] ? strings[i] : "");
  UF_free_string_array(count, strings);
  return result;
}

int ask_navigator_selection(std::vector<tag_t>& selection) {
  int count = 0;
  tag_t* objects = nullptr;
  const int status = UF_UI_ONT_ask_selected_nodes(&count, &objects);
  // Taken before the status check, so the host array is released even when the call fails.
  std::vector<tag_t> taken = take_tags(objects, count);
  if (status == 0) selection = std::move(taken);
  return status;
}

int ask_members(tag_t group, std::vector<tag_t>& members) {
  int count = 0;
  tag_t* list = nullptr;
  const int status = UF_NCGROUP_ask_member_list(group, &count, &list);
  std::vector<tag_t> taken = take_tags(list, count);
  if (status == 0) members = std::move(taken);
  return status;
}

namespace {

// The host's name lists share one shape: a count and a text array.
template <typename Query>
int ask_names(std::vector<std::string>& names, Query query) {
  int count = 0;
  char** list = nullptr;
  const int status = query(&count, &list);
  std::vector<std::string> taken = take_strings(list, count);
  if (status == 0) names = std::move(taken);
  return status;
}

}  // namespace

int ask_post_names(std::vector<std::string>& names) {
  return ask_names(names,
                   [](int* count, char*** list) { return UF_CAM_opt_ask_post_names(count, list); });
}

int ask_template_types(std::vector<std::string>& types) {
  return ask_names(types,
                   [](int* count, char*** list) { return UF_CAM_opt_ask_types(count, list); });
}

int ask_program_subtypes(const std::string& type, std::vector<std::string>& subtypes) {
  return ask_names(subtypes, [&type](int* count, char*** list) {
    return UF_CAM_opt_ask_subtypes(type.c_str(), UF_CAM_PROGRAM_SUBTYPE, count, list);
  });
}

int ask_is_group(tag_t object, bool& is_group) {
  logical answer = FALSE;
  const int status = UF_NCGROUP_is_group(object, &answer);
  // On failure `is_group` keeps whatever value the caller gave it.
  if (status == 0) is_group = answer != FALSE;
  return status;
}

std::string ask_object_name(tag_t object, const char* source, std::source_location where) {
  std::array<char, UF_MAX_NAME_BUFSIZE> name{};
  const int status = UF_OBJ_ask_name(object, name.data());
  // debug_report shows warnings only for a non-zero status, so a successful ask stays silent.
  debug_report(source, static_cast<int>(where.line()), "UF_OBJ_ask_name(object, name)", status);
  if (status != 0) return "";
  name.back() = '\0';
  return name.data();
}

}  // namespace hlm
