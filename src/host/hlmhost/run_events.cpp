/*
 * Reads the UI records a run collected. is_error marks message records that are errors, including
 * the host's partial-meshing message. launch_of walks the log records from the newest back to the
 * launch line. shell_words turns the command after that line's prefix into the Launch's words.
 */
#include "run_events.h"

#include "solid_store.h"

namespace hlm::hlmhost {
namespace {

constexpr std::string_view kStarted = "TORVANE started: ";
constexpr std::string_view kNotStarted = "TORVANE not started: ";

}  // namespace

bool is_error(const sim::UiRecord& record) {
  return record.kind == "message" && (record.error || record.title == sim::kFacetingErrorTitle);
}

std::optional<Launch> launch_of(const std::vector<sim::UiRecord>& records) {
  // Scanning in reverse makes the newest launch line win, and the scan stops at the first match.
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    if (it->kind != "log") continue;
    const std::string_view text = it->text;
    for (const auto& [prefix, started] :
         {std::pair{kStarted, true}, std::pair{kNotStarted, false}}) {
      if (text.starts_with(prefix)) return Launch{shell_words(text.substr(prefix.size())), started};
    }
  }
  return std::nullopt;
}

std::vector<std::string> shell_words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // A run of blanks ends at most one word, so blanks never make empty words; a lone pair of
    // quotes does make one, because it sets in_word.
    if (c == ' ' || c == '\t') {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
      continue;
    }
    in_word = true;
    // Single quotes are taken literally up to the next quote; an unclosed quote takes the rest of
    // the line.
    if (c == '\'') {
      const std::size_t end = line.find('\'', i + 1);
      word += line.substr(i + 1, end - i - 1);
      i = end == std::string_view::npos ? line.size() : end;
    } else if (c == '"') {
      // Inside double quotes a backslash escapes only one of the four listed characters and is
      // otherwise kept. The loop stops on the closing quote, which the outer loop then steps past.
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size() &&
            std::string_view("\"\\$`").find(line[i + 1]) != std::string_view::npos)
          ++i;
        word += line[i];
      }
    } else if (c == '\\' && i + 1 < line.size()) {
      word += line[++i];
    } else {
      word += c;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

}  // namespace hlm::hlmhost
