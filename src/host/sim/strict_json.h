// Strict reading of the stand-in host's JSON inputs (part documents and
// scripts): every problem is an InputError naming the file, the JSON place
// (a JSON pointer such as "/cam/tools/2/kind") and what is wrong.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "input_error.h"
#include "sim.h"

namespace hlm::sim {

// Ordered, so that a document saved back keeps the order its author chose.
using Json = nlohmann::ordered_json;

// The deepest nesting of arrays and objects that a JSON input may have. Real
// part documents and scripts stay far below it; the limit keeps every walk
// over an input short and bounded.
inline constexpr std::size_t kMaxJsonDepth = 256;

// A place in a JSON input: the file and a JSON pointer into it. A step down
// costs the length of its key, whatever the depth: the pointer's text is
// built only when it is asked for.
class Place {
 public:
  // `pointer`: a JSON pointer already escaped ("/cam/tools/2"), "" for the
  // whole input.
  explicit Place(std::string origin, std::string_view pointer = "");
  Place operator/(std::string_view key) const;
  Place operator/(std::size_t index) const;
  // Throws the InputError "ORIGIN: at POINTER: PROBLEM".
  [[noreturn]] void fail(const std::string& problem) const;
  const std::string& origin() const { return *origin_; }
  // The JSON pointer, "" for the whole input.
  std::string pointer() const;

 private:
  struct Step;
  Place(std::shared_ptr<const std::string> origin, std::shared_ptr<const Step> last);
  std::shared_ptr<const std::string> origin_;
  std::shared_ptr<const Step> last_;  // nullptr at the top
};

// Parses JSON text, refusing duplicate keys, numbers beyond the range of a
// double and nesting deeper than kMaxJsonDepth; `origin` names it in errors.
Json parse_strict_json(const std::string& text, const std::string& origin);
// The largest part document or script read, as the plug-in bounds its own
// input files (common/bounded_text_file.h).
inline constexpr std::uint64_t kMaxInputFileBytes = 64ULL * 1024 * 1024;

// The whole text of an input file; anything but a regular file (a directory,
// a FIFO, a device such as /dev/zero), a file larger than
// kMaxInputFileBytes, or an unreadable file is an InputError naming it.
std::string read_text_file(const std::string& path);
// Reads and parses a JSON file; an unreadable file is an InputError.
Json read_json_file(const std::string& path);

// Checked values; each throws an InputError at `place` for another type.
std::string as_string(const Json& value, const Place& place);
double as_number(const Json& value, const Place& place);
int as_integer(const Json& value, const Place& place);
bool as_bool(const Json& value, const Place& place);
Vec3 as_vec3(const Json& value, const Place& place);
const Json& as_array(const Json& value, const Place& place);
std::vector<std::string> as_strings(const Json& value, const Place& place);

// The members of a JSON object, each read at most once; finish() refuses the
// members nobody asked for.
class ObjectReader {
 public:
  ObjectReader(const Json& value, Place place);
  bool has(std::string_view key) const;
  const Json* optional(std::string_view key);
  const Json& required(std::string_view key);
  Place at(std::string_view key) const { return place_ / key; }
  const Place& place() const { return place_; }
  // The member names, in the order written.
  std::vector<std::string> keys() const;
  // Refuses any member that was not read.
  void finish() const;

 private:
  const Json& value_;
  Place place_;
  std::set<std::string, std::less<>> read_;
};

}  // namespace hlm::sim
