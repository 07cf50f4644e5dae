// Rewriting the attributes object inside the document's own text. The text
// parsed strictly before, so the walk below can take it as valid JSON; it
// steps over values with a bracket count instead of descending into them.
#include "document_text.h"

#include <cstring>
#include <optional>
#include <vector>

#include "strict_json.h"

namespace hlm::sim {
namespace {

struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;  // one past the last character
};

struct Member {
  std::string name;
  Span key;    // the key with its quotes
  Span value;  // the value's text
};

struct Object {
  Span whole;  // from "{" to one past "}"
  std::vector<Member> members;
};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t skip_space(std::string_view text, std::size_t at) {
  while (at < text.size() && is_space(text[at])) ++at;
  return at;
}

// From the opening quote to one past the closing one.
std::size_t skip_string(std::string_view text, std::size_t at) {
  ++at;
  while (at < text.size() && text[at] != '"') at += text[at] == '\\' ? 2 : 1;
  return at + 1;
}

std::size_t skip_value(std::string_view text, std::size_t at) {
  if (text[at] == '"') return skip_string(text, at);
  if (text[at] == '{' || text[at] == '[') {
    std::size_t depth = 0;
    do {
      const char c = text[at];
      if (c == '"') {
        at = skip_string(text, at);
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      if (c == '}' || c == ']') --depth;
      ++at;
    } while (depth > 0 && at < text.size());
    return at;
  }
  while (at < text.size() && std::strchr(",]} \t\r\n", text[at]) == nullptr) ++at;
  return at;
}

std::string_view cut(std::string_view text, std::size_t begin, std::size_t end) {
  return text.substr(begin, end - begin);
}

Object object_at(std::string_view text, std::size_t at) {
  Object object;
  object.whole.begin = at;
  at = skip_space(text, at + 1);
  while (text[at] != '}') {
    Member member;
    member.key = {at, skip_string(text, at)};
    member.name = Json::parse(cut(text, member.key.begin, member.key.end)).get<std::string>();
    at = skip_space(text, skip_space(text, member.key.end) + 1);  // past the colon
    member.value = {at, skip_value(text, at)};
    object.members.push_back(std::move(member));
    at = skip_space(text, object.members.back().value.end);
    if (text[at] == ',') at = skip_space(text, at + 1);
  }
  object.whole.end = at + 1;
  return object;
}

const Member* find_member(const Object& object, std::string_view name) {
  for (const Member& member : object.members) {
    if (member.name == name) return &member;
  }
  return nullptr;
}

// The blanks before `at` when it starts a line, else nullopt.
std::optional<std::string> line_indent(std::string_view text, std::size_t at) {
  const std::size_t newline = text.rfind('\n', at);
  if (newline == std::string_view::npos) return std::nullopt;
  const std::string_view blanks = cut(text, newline + 1, at);
  if (blanks.find_first_not_of(" \t") != std::string_view::npos) return std::nullopt;
  return std::string(blanks);
}

// How members are laid out: what comes after "{", between two members, between
// a key and its value, and before "}".
struct Layout {
  std::string lead, separator, colon = ": ", trail;
};

// The layout of a new object whose key starts a line indented by `indent`
// (nullopt: the key shares its line with something else).
Layout new_layout(const std::optional<std::string>& indent) {
  Layout layout;
  if (!indent) {
    layout.separator = ", ";
    return layout;
  }
  const std::string step = indent->find('\t') != std::string::npos ? "\t" : "  ";
  layout.lead = "\n" + *indent + step;
  layout.separator = "," + layout.lead;
  layout.trail = "\n" + *indent;
  return layout;
}

// The layout the object's author used; for an object without members, that
// of a new one.
Layout layout_of(std::string_view text, const Object& object, std::optional<std::string> indent) {
  const auto& members = object.members;
  if (members.empty()) return new_layout(indent);
  Layout layout;
  layout.lead = cut(text, object.whole.begin + 1, members.front().key.begin);
  layout.colon = cut(text, members.front().key.end, members.front().value.begin);
  layout.trail = cut(text, members.back().value.end, object.whole.end - 1);
  if (members.size() >= 2) {
    const std::size_t n = members.size();
    layout.separator = cut(text, members[n - 2].value.end, members[n - 1].key.begin);
  } else {
    layout.separator = layout.lead.find('\n') != std::string::npos ? "," + layout.lead : ", ";
  }
  return layout;
}

std::string quoted(const std::string& text) { return Json(text).dump(); }

std::string unchanged_or_new(std::string_view text, const Member& member,
                             const std::string& value) {
  const Json old = Json::parse(cut(text, member.value.begin, member.value.end));
  if (old.is_string() && old.get<std::string>() == value) {
    return std::string(cut(text, member.key.begin, member.value.end));
  }
  return std::string(cut(text, member.key.begin, member.value.begin)) + quoted(value);
}

std::string attributes_text(std::string_view text, const Object& object, const Layout& layout,
                            const std::map<std::string, std::string>& attributes) {
  std::string out = "{";
  bool first = true;
  std::optional<std::size_t> previous;  // the old member written last
  for (std::size_t i = 0; i < object.members.size(); ++i) {
    const Member& member = object.members[i];
    auto it = attributes.find(member.name);
    if (it == attributes.end()) continue;
    // After an old member comes the separator that followed it in the text.
    out += previous ? cut(text, object.members[*previous].value.end,
                          object.members[*previous + 1].key.begin)
                    : std::string_view(layout.lead);
    out += unchanged_or_new(text, member, it->second);
    previous = i;
    first = false;
  }
  for (const auto& [title, value] : attributes) {
    if (find_member(object, title) != nullptr) continue;
    out += first ? layout.lead : layout.separator;
    out += quoted(title) + layout.colon + quoted(value);
    first = false;
  }
  if (!first) out += layout.trail;
  return out + "}";
}

}  // namespace

std::string text_with_attributes(std::string_view text,
                                 const std::map<std::string, std::string>& attributes) {
  std::size_t start = 0;
  if (text.starts_with("\xEF\xBB\xBF")) start = 3;  // a byte order mark, as the parser skips it
  const Object root = object_at(text, skip_space(text, start));
  const Member* part_member = find_member(root, "part");
  const Object part = object_at(text, part_member->value.begin);
  std::string out(text);
  if (const Member* member = find_member(part, "attributes")) {
    const Object old = object_at(text, member->value.begin);
    const Layout layout = layout_of(text, old, line_indent(text, member->key.begin));
    out.replace(old.whole.begin, old.whole.end - old.whole.begin,
                attributes_text(text, old, layout, attributes));
    return out;
  }
  if (attributes.empty()) return out;
  const Member& last = part.members.back();
  const Layout outer = layout_of(text, part, std::nullopt);
  const Layout inner = new_layout(line_indent(text, last.key.begin));
  const std::string added = outer.separator + quoted("attributes") + outer.colon +
                            attributes_text(text, Object{}, inner, attributes);
  out.insert(last.value.end, added);
  return out;
}

}  // namespace hlm::sim
