// Strict JSON reading: places as JSON pointers, duplicate keys refused,
// values checked by type, unknown members refused.
#include "strict_json.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "common/output_target.h"

namespace hlm::sim {
namespace {

struct FdCloser {
  int fd;
  ~FdCloser() { ::close(fd); }
};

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

// Builds the document as the library's plain DOM parser does while the
// watch follows every event. (The library's parser with a callback rescans
// an object's parent array each time the object ends: quadratic in the
// records of a long motion list.)
class StrictSax {
 public:
  using Event = Json::parse_event_t;
  StrictSax(Json& result, ParseWatch& watch) : dom_(result, true), watch_(watch) {}

  bool null() { return value() && dom_.null(); }
  bool boolean(bool v) { return value() && dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return value() && dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return value() && dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& text) {
    return value() && dom_.number_float(v, text);
  }
  bool string(Json::string_t& v) { return value() && dom_.string(v); }
  bool binary(Json::binary_t& v) { return value() && dom_.binary(v); }
  bool start_object(std::size_t size) {
    return watch_(0, Event::object_start, kNothing) && dom_.start_object(size);
  }
  bool key(Json::string_t& k) { return watch_(0, Event::key, Json(k)) && dom_.key(k); }
  bool end_object() { return watch_(0, Event::object_end, kNothing) && dom_.end_object(); }
  bool start_array(std::size_t size) {
    return watch_(0, Event::array_start, kNothing) && dom_.start_array(size);
  }
  bool end_array() { return watch_(0, Event::array_end, kNothing) && dom_.end_array(); }
  template <typename Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
    return dom_.parse_error(position, token, error);
  }

 private:
  bool value() { return watch_(0, Event::value, kNothing); }

  inline static const Json kNothing;
  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  ParseWatch& watch_;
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
    Json result;
    StrictSax sax(result, watch);
    Json::sax_parse(text, &sax);
    return result;
  } catch (const Json::parse_error& e) {
    throw InputError(origin + ": not valid JSON: " + without_exception_id(e.what()));
  } catch (const Json::exception& e) {
    // A number beyond the range of a double, for one.
    watch.current_value().fail(without_exception_id(e.what()));
  }
}

std::string read_text_file(const std::string& path) {
  // Not waiting on a FIFO's writer: the open does not block, and only a
  // regular file is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw InputError(path + ": cannot open the file");
  const FdCloser closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw InputError(path + ": cannot read the file");
  if (S_ISDIR(info.st_mode)) throw InputError(path + ": is a directory, not a file");
  if (!S_ISREG(info.st_mode)) throw InputError(path + ": " + not_regular_file_text(info.st_mode));
  const std::string too_large = path + ": larger than the " +
                                std::to_string(kMaxInputFileBytes >> 20) +
                                " MiB an input file may be";
  if (static_cast<std::uint64_t>(info.st_size) > kMaxInputFileBytes) throw InputError(too_large);
  // The file may grow while it is read: no more than the bound is taken.
  std::string text;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw InputError(path + ": cannot read the file: " + std::strerror(errno));
    if (got == 0) break;
    if (text.size() + static_cast<std::size_t>(got) > kMaxInputFileBytes) {
      throw InputError(too_large);
    }
    text.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return text;
}

Json read_json_file(const std::string& path) {
  return parse_strict_json(read_text_file(path), path);
}

std::string as_string(const Json& value, const Place& place) {
  if (!value.is_string()) wrong_type(value, place, "a text");
  std::string text = value.get<std::string>();
  // The host's interface takes C strings: a NUL would cut the text there,
  // and the part would hold one name while the files name another.
  if (text.find('\0') != std::string::npos) {
    place.fail("the text holds a NUL character (\\u0000), which the host's interface would cut");
  }
  return text;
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
