// The interface text catalogue: the site's replacements for the texts the
// plug-in shows, read from ugRes.local, and the lookup of "tag:default"
// literals.
#include "session/text_catalogue.h"

#include <optional>
#include <string>
#include <vector>

#include "common/bounded_text_file.h"
#include "uf.h"
#include "uf_ui.h"

namespace hlm {

namespace {

constexpr const char* kCatalogueFile = "ugRes.local";
constexpr const char* kNoText = "~empty~";
constexpr const char* kWarningTitle = "Warning!";

struct CatalogueEntry {
  std::string tag;
  std::string text;
};

// Entries in file order; a lookup takes the first equal tag.
std::vector<CatalogueEntry>& catalogue() {
  static std::vector<CatalogueEntry> entries;
  return entries;
}

std::optional<std::string> host_variable(const char* name) {
  char* translation = nullptr;
  if (UF_translate_variable(name, &translation) != 0 || translation == nullptr) return std::nullopt;
  return std::string(translation);
}

// UGII_VENDOR_DIR/application/ugRes.local, else
// UGALLIANCE_DIR/vendor/application/ugRes.local.
std::optional<std::string> catalogue_path() {
  if (auto vendor = host_variable("UGII_VENDOR_DIR"))
    return *vendor + "/application/" + kCatalogueFile;
  if (auto alliance = host_variable("UGALLIANCE_DIR"))
    return *alliance + "/vendor/application/" + kCatalogueFile;
  return std::nullopt;
}

void warn(const std::string& text) {
  UF_UI_display_nonmodal_msg(kWarningTitle, text.c_str(), UF_UI_MSG_POS_TOP);
}

// Comments and lines too short to hold a tag and a colon are skipped; a line
// without a colon, or whose text is "~empty~", adds nothing.
void add_catalogue_line(const std::string& line) {
  if (line.size() < 2 || line.front() == '!') return;
  auto [tag, text] = splitUpLine(line);
  if (text == kNoText) return;
  catalogue().push_back({std::move(tag), std::move(text)});
}

}  // namespace

// Splits "tag:text" at the first colon, dropping one final line feed.
std::pair<std::string, std::string> splitUpLine(std::string_view line) {
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return {std::string(line), kNoText};
  std::string_view text = line.substr(colon + 1);
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  return {std::string(line.substr(0, colon)), std::string(text)};
}

// Empties the catalogue and loads it from the site's ugRes.local.
void initLanguage() {
  catalogue().clear();
  const auto path = catalogue_path();
  if (!path) {
    warn("Could not environment variable: UGALLAINCE_DIR");
    return;
  }
  // Lines are read whole (a long text is never cut into pieces), within the
  // reader's bounds; a FIFO or device in the file's place is not read.
  BoundedTextFile file(*path);
  if (!file.is_open()) {
    warn("could not open language file: " + (file.refused() ? file.problem() : *path));
    return;
  }
  while (auto line = file.next_line()) add_catalogue_line(*line);
  // The entries before the bound stay.
  if (file.refused()) warn("language file not read to its end: " + file.problem());
}

// The catalogue text for the literal's tag, else the literal's default text.
std::string getNativeText(std::string_view literal) {
  auto [tag, default_text] = splitUpLine(literal);
  for (const auto& entry : catalogue())
    if (entry.tag == tag) return entry.text;
  return default_text;
}

// Releases every entry; lookups then give the default texts.
void freeLanguage() {
  catalogue().clear();
  catalogue().shrink_to_fit();
}

}  // namespace hlm
