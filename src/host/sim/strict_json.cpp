// Strict JSON reading: places as JSON pointers, duplicate keys refused,
// values checked by type, unknown members refused.
#include "strict_json.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

namespace hlm::sim {
namespace {

std::string escape_key(std::string_view key) {
  std::string escaped;
  for (char c : key) {
    if (c == '~') {
      escaped += "~0";
    } else if (c == '/') {
      escaped += "~1";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

const char* type_text(const Json& value) {
  if (value.is_null()) return "null";
  if (value.is_boolean()) return "a boolean";
  if (value.is_number()) return "a number";
  if (value.is_string()) return "a text";
  if (value.is_array()) return "an array";
  return "an object";
}

[[noreturn]] void wrong_type(const Json& value, const Place& place, const char* expected) {
  place.fail(std::string("expected ") + expected + ", found " + type_text(value));
}

// Follows the parser's events to know the JSON pointer of each key, so that
// a duplicate key, a nesting too deep or a number out of range can be named
// by its place. The state is shared, since the parser keeps a copy of the
// callback and the place is still needed after the parser has given up.
class ParseWatch {
 public:
  explicit ParseWatch(std::string origin) : state_(std::make_shared<State>()) {
    state_->origin = std::move(origin);
  }

  bool operator()(int, Json::parse_event_t event, const Json& parsed) {
    using Event = Json::parse_event_t;
    std::vector<Frame>& frames = state_->frames;
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        count_element();
        if (frames.size() == kMaxJsonDepth) {
          Place(state_->origin, pointer(false))
              .fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        }
        frames.push_back(Frame{event == Event::array_start, "", -1, {}});
        break;
      case Event::object_end:
      case Event::array_end:
        frames.pop_back();
        break;
      case Event::key: {
        Frame& top = frames.back();
        top.key = parsed.get<std::string>();
        if (!top.keys.insert(top.key).second) {
          Place(state_->origin, pointer(false)).fail("duplicate key");
        }
        break;
      }
      case Event::value:
        count_element();
        break;
    }
    return true;
  }

  // The place of the value the parser is reading now.
  Place current_value() const { return Place(state_->origin, pointer(true)); }

 private:
  struct Frame {
    bool array = false;
    std::string key;
    int index = -1;
    std::set<std::string> keys;
  };
  struct State {
    std::string origin;
    std::vector<Frame> frames;
  };

  void count_element() {
    std::vector<Frame>& frames = state_->frames;
    if (!frames.empty() && frames.back().array) ++frames.back().index;
  }

  // Built only for a message; `next` counts the array element being read.
  std::string pointer(bool next) const {
    std::string text;
    const std::vector<Frame>& frames = state_->frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const Frame& frame = frames[i];
      const bool last = i + 1 == frames.size();
      text += '/';
      text += frame.array ? std::to_string(frame.index + (next && last ? 1 : 0))
                          : escape_key(frame.key);
    }
    return text;
  }

  std::shared_ptr<State> state_;
};

// The library's message starts with its own exception id; the rest says
// where (line and column) and what.
std::string without_exception_id(std::string what) {
  if (auto end = what.find("] "); what.starts_with("[json.") && end != std::string::npos) {
    what.erase(0, end + 2);
  }
  return what;
}

}  // namespace

struct Place::Step {
  std::shared_ptr<const Step> parent;
  std::string text;  // escaped key or index
};

Place::Place(std::string origin, std::string_view pointer)
    : origin_(std::make_shared<const std::string>(std::move(origin))) {
  if (!pointer.empty()) {
    last_ = std::make_shared<const Step>(Step{nullptr, std::string(pointer.substr(1))});
  }
}

Place::Place(std::shared_ptr<const std::string> origin, std::shared_ptr<const Step> last)
    : origin_(std::move(origin)), last_(std::move(last)) {}

Place Place::operator/(std::string_view key) const {
  return Place(origin_, std::make_shared<const Step>(Step{last_, escape_key(key)}));
}

Place Place::operator/(std::size_t index) const {
  return Place(origin_, std::make_shared<const Step>(Step{last_, std::to_string(index)}));
}

std::string Place::pointer() const {
  std::vector<const std::string*> steps;
  for (const Step* step = last_.get(); step != nullptr; step = step->parent.get()) {
    steps.push_back(&step->text);
  }
  std::string text;
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) text += "/" + **it;
  return text;
}

void Place::fail(const std::string& problem) const {
  const std::string at = pointer();
  throw InputError(*origin_ + ": at " + (at.empty() ? "/" : at) + ": " + problem);
}

Json parse_strict_json(const std::string& text, const std::string& origin) {
  ParseWatch watch(origin);
  try {
    return Json::parse(text, watch);
  } catch (const Json::parse_error& e) {
    throw InputError(origin + ": not valid JSON: " + without_exception_id(e.what()));
  } catch (const Json::exception& e) {
    // A number beyond the range of a double, for one.
    watch.current_value().fail(without_exception_id(e.what()));
  }
}

std::string read_text_file(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    throw InputError(path + ": is a directory, not a file");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError(path + ": cannot open the file");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw InputError(path + ": cannot read the file");
  return text.str();
}

Json read_json_file(const std::string& path) {
  return parse_strict_json(read_text_file(path), path);
}

std::string as_string(const Json& value, const Place& place) {
  if (!value.is_string()) wrong_type(value, place, "a text");
  return value.get<std::string>();
}

double as_number(const Json& value, const Place& place) {
  if (!value.is_number()) wrong_type(value, place, "a number");
  const double number = value.get<double>();
  if (!std::isfinite(number)) place.fail("the number is not finite");
  return number;
}

int as_integer(const Json& value, const Place& place) {
  if (!value.is_number_integer()) wrong_type(value, place, "an integer");
  const auto number = value.get<long long>();
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
    place.fail("the integer is out of range");
  }
  return static_cast<int>(number);
}

bool as_bool(const Json& value, const Place& place) {
  if (!value.is_boolean()) wrong_type(value, place, "true or false");
  return value.get<bool>();
}

Vec3 as_vec3(const Json& value, const Place& place) {
  if (!value.is_array() || value.size() != 3) wrong_type(value, place, "an array of 3 numbers");
  return {as_number(value[0], place / 0), as_number(value[1], place / 1),
          as_number(value[2], place / 2)};
}

const Json& as_array(const Json& value, const Place& place) {
  if (!value.is_array()) wrong_type(value, place, "an array");
  return value;
}

std::vector<std::string> as_strings(const Json& value, const Place& place) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < as_array(value, place).size(); ++i) {
    texts.push_back(as_string(value[i], place / i));
  }
  return texts;
}

ObjectReader::ObjectReader(const Json& value, Place place)
    : value_(value), place_(std::move(place)) {
  if (!value_.is_object()) wrong_type(value_, place_, "an object");
}

bool ObjectReader::has(std::string_view key) const { return value_.contains(key); }

const Json* ObjectReader::optional(std::string_view key) {
  auto it = value_.find(key);
  if (it == value_.end()) return nullptr;
  read_.emplace(key);
  return &*it;
}

const Json& ObjectReader::required(std::string_view key) {
  const Json* value = optional(key);
  if (value == nullptr) place_.fail("missing \"" + std::string(key) + "\"");
  return *value;
}

std::vector<std::string> ObjectReader::keys() const {
  std::vector<std::string> names;
  for (const auto& [key, value] : value_.items()) names.push_back(key);
  return names;
}

void ObjectReader::finish() const {
  for (const auto& [key, value] : value_.items()) {
    if (!read_.contains(key)) (place_ / key).fail("unknown key");
  }
}

}  // namespace hlm::sim
