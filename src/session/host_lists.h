// Conversions of the lists the host hands out (tags, texts) into C++ values,
// and the CAM queries that return such lists. The host memory is released
// here, at once, so that no caller has to.
#pragma once

#include <source_location>
#include <string>
#include <vector>

#include "uf.h"

namespace hlm {

// Copies `count` tags and releases the host array (null is fine).
std::vector<tag_t> take_tags(tag_t* tags, int count);
// Copies `count` texts and releases the host array (null is fine).
std::vector<std::string> take_strings(char** strings, int count);

// Each returns the host status; the list is filled only on success.
int ask_navigator_selection(std::vector<tag_t>& selection);
int ask_members(tag_t group, std::vector<tag_t>& members);
int ask_post_names(std::vector<std::string>& names);
int ask_template_types(std::vector<std::string>& types);
int ask_program_subtypes(const std::string& type, std::vector<std::string>& subtypes);
// `is_group` is set only on success.
int ask_is_group(tag_t object, bool& is_group);

// The object's name ("" when the host cannot tell), reported under `source`.
std::string ask_object_name(tag_t object, const char* source,
                            std::source_location where = std::source_location::current());

}  // namespace hlm
