/*
 * Turns non-blank lines into keyword statements and parses the value forms of their rests.
 * StatementReader keeps one statement of lookahead over LineReader, skip_section counts braces,
 * and the free parsers only read text and log nothing.
 */
#include "readers/tls_statements.h"

#include "readers/number_fields.h"

namespace hlm::readers {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

Statement statement_of(const TextLine& line) {
  Statement s;
  s.line = line.number;
  std::string_view text = line.text;
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  std::size_t end = 0;
  while (end < text.size() && !is_blank(text[end]) && text[end] != '(' && text[end] != '{') ++end;
  // Without this a line starting with "(" or "{" would give an empty keyword.
  if (end == 0 && !text.empty()) end = 1;  // a lone "{" or "("
  s.keyword = text.substr(0, end);
  std::string_view rest = text.substr(end);
  // raw_rest drops only the one blank after the keyword: for "ZEPHRAN_DESCRIPTION  a " it is " a "
  // while rest is "a".
  s.raw_rest = !rest.empty() && is_blank(rest.front()) ? rest.substr(1) : rest;
  s.rest = trim_blanks(rest);
  return s;
}

}  // namespace

std::optional<Statement> StatementReader::read() {
  while (std::optional<TextLine> line = lines_.next()) {
    if (!trim_blanks(line->text).empty()) return statement_of(*line);
  }
  return std::nullopt;
}

std::optional<Statement> StatementReader::next() {
  std::optional<Statement> s = pending_ ? pending_ : read();
  pending_.reset();
  return s;
}

std::optional<Statement> StatementReader::peek() {
  if (!pending_) pending_ = read();
  return pending_;
}

bool StatementReader::skip_section(std::size_t depth) {
  while (std::optional<Statement> s = next()) {
    // A "}" closes only with nothing after it, and each opener met on the way raises the depth, so
    // nested closes do not end the skip early.
    if (s->keyword == "}" && s->rest.empty()) {
      if (--depth == 0) return true;
    } else if (opens_section(*s)) {
      ++depth;
    }
  }
  return false;
}

bool opens_section(const Statement& s) { return s.rest == "{"; }

std::optional<Quoted> quoted_prefix(std::string_view text) {
  if (text.empty() || text.front() != '"') return std::nullopt;
  for (std::size_t at = 1; at < text.size(); ++at) {
    if (text[at] == '\\') {
      // A backslash-quote therefore never closes the text; a backslash as the last character
      // leaves no closing quote and gives nullopt.
      ++at;  // the escaped character, a quote included
    } else if (text[at] == '"') {
      return Quoted{text.substr(1, at - 1), text.substr(at + 1)};
    }
  }
  return std::nullopt;
}

std::optional<std::vector<double>> number_tuple(std::string_view text, std::size_t count) {
  const auto items = tuple_items(text);
  if (!items || items->size() != count) return std::nullopt;
  return parse_decimals(*items);
}

std::optional<std::vector<Point2>> point_list(std::string_view text) {
  text = trim_blanks(text);
  if (text.size() < 2 || text.front() != '{' || text.back() != '}') return std::nullopt;
  text = trim_blanks(text.substr(1, text.size() - 2));
  std::vector<Point2> points;
  while (!text.empty()) {
    // Each point ends at its first ")": "{(1,2) (3,4)}" gives two points, and "{}" gives an empty
    // list.
    const std::size_t close = text.find(')');
    if (close == std::string_view::npos) return std::nullopt;
    const auto values = number_tuple(text.substr(0, close + 1), 2);
    if (!values) return std::nullopt;
    points.push_back({(*values)[0], (*values)[1]});
    text = trim_blanks(text.substr(close + 1));
  }
  return points;
}

}  // namespace hlm::readers
