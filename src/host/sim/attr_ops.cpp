// Host operations: string attributes of the work part.
#include <cstdint>
#include <string>

#include "internal.h"
#include "uf_attr.h"

namespace {

using namespace hlm::sim;

// Every read since the library was loaded, for tests that bound the work a
// stored count can cause.
std::uint64_t attribute_reads = 0;

// Returns 0 for a usable title, else the status that fail records for kAttributeBadTitle. A null
// title is caught before its length is read.
int check_title(const char* title) {
  if (title == nullptr || title[0] == '\0' ||
      std::char_traits<char>::length(title) > UF_ATTR_MAX_TITLE_LEN) {
    return fail(kAttributeBadTitle, "Attribute title is empty or longer than 132 characters");
  }
  return 0;
}

// Only UF_ATTR_string passes. Any other type fails with kAttributeBadType, and the text names the
// number.
int check_string_type(int type) {
  if (type != UF_ATTR_string) {
    return fail(kAttributeBadType,
                "Attribute type " + std::to_string(type) + " is not supported; only strings");
  }
  return 0;
}

}  // namespace

extern "C" {

int UF_ATTR_read_value(tag_t object, const char* title, int type, UF_ATTR_value_t* value) {
  // Counted before any check, so injected and failed calls count too.
  ++attribute_reads;
  if (int status = injected_failure("UF_ATTR_read_value")) return status;
  if (int status = check_part(object)) return status;
  if (int status = check_title(title)) return status;
  if (int status = check_string_type(type)) return status;
  if (value == nullptr) return fail(kBadArgument, "No place for the attribute value");
  const auto& attributes = session().part->attributes;
  auto it = attributes.find(title);
  if (it == attributes.end()) {
    // A missing title is not a failure: type 0 tells the caller there is no value, and the string
    // buffer is left as it was.
    value->type = 0;
    return 0;
  }
  // When the value does not fit, copy_to_buffer's status is returned as it is, and the type is not
  // set.
  if (int status = copy_to_buffer(it->second, value->value.string, UF_ATTR_MAX_STRING_BUFSIZE)) {
    return status;
  }
  value->type = UF_ATTR_string;
  return 0;
}

int UF_ATTR_assign(tag_t object, const char* title, UF_ATTR_value_t value) {
  if (int status = injected_failure("UF_ATTR_assign")) return status;
  if (int status = check_part(object)) return status;
  if (int status = check_title(title)) return status;
  if (int status = check_string_type(value.type)) return status;
  if (value.value.string == nullptr) return fail(kBadArgument, "No attribute value");
  const std::string text(value.value.string);
  // An over-long value is refused rather than cut, so the part's attribute keeps its old value.
  if (text.size() > UF_ATTR_MAX_STRING_LEN) {
    return fail(kAttributeTooLong, "Attribute value is longer than 132 characters");
  }
  // The map holds one value per title, so assigning an existing title replaces it.
  session().part->attributes[title] = text;
  return 0;
}

int UF_ATTR_delete(tag_t object, int type, const char* title) {
  if (int status = injected_failure("UF_ATTR_delete")) return status;
  if (int status = check_part(object)) return status;
  if (int status = check_title(title)) return status;
  if (int status = check_string_type(type)) return status;
  // Deleting a title that is not there still succeeds.
  session().part->attributes.erase(title);
  return 0;
}

int UF_ATTR_count_attributes(tag_t object, int type, int* count) {
  if (int status = injected_failure("UF_ATTR_count_attributes")) return status;
  if (int status = check_part(object)) return status;
  // There is no title check here: the count covers every attribute of the part, since all of them
  // are strings.
  if (int status = check_string_type(type)) return status;
  if (count == nullptr) return fail(kBadArgument, "No place for the count");
  *count = static_cast<int>(session().part->attributes.size());
  return 0;
}

}  // extern "C"

namespace hlm::sim {

// Reads the counter, which nothing here resets.
std::uint64_t attribute_read_count() { return attribute_reads; }

}  // namespace hlm::sim
