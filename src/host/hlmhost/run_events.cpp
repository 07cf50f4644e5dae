#include "run_events.h"

#include <cstdlib>
#include <fstream>

namespace hlm::hlmhost {
namespace {

constexpr std::string_view kStarted = "TORVANE started: ";
constexpr std::string_view kNotStarted = "TORVANE not started: ";

std::optional<std::string> catalogue_path() {
  const char* vendor = std::getenv("UGII_VENDOR_DIR");
  if (vendor != nullptr && *vendor != '\0') return std::string(vendor) + "/application/ugRes.local";
  const char* alliance = std::getenv("UGALLIANCE_DIR");
  if (alliance != nullptr && *alliance != '\0') {
    return std::string(alliance) + "/vendor/application/ugRes.local";
  }
  return std::nullopt;
}

}  // namespace

std::string error_title() {
  // The catalogue's rule: the first line "error:TEXT" that is not a comment;
  // "~empty~" gives nothing.
  if (auto path = catalogue_path()) {
    std::ifstream in(*path);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.starts_with("error:")) continue;
      const std::string text = line.substr(6);
      // The plug-in shows its default title for an empty text as well.
      if (text != "~empty~" && !text.empty()) return text;
    }
  }
  return "Error!!!";
}

bool is_error(const sim::UiRecord& record, const std::string& title) {
  return record.kind == "message" && record.title == title;
}

std::optional<Launch> launch_of(const std::vector<sim::UiRecord>& records) {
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
    if (c == ' ' || c == '\t') {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
      continue;
    }
    in_word = true;
    if (c == '\'') {
      const std::size_t end = line.find('\'', i + 1);
      word += line.substr(i + 1, end - i - 1);
      i = end == std::string_view::npos ? line.size() : end;
    } else if (c == '"') {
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
