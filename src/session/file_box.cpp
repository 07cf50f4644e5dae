// The host's file box.
#include "session/file_box.h"

#include <algorithm>
#include <array>

#include "session/host_call_report.h"
#include "uf.h"
#include "uf_ui.h"

namespace hlm {

std::optional<std::string> ask_file_name(std::string_view prompt, std::string_view filter,
                                         std::string_view default_name, const char* source,
                                         std::source_location where) {
  const std::string prompt_text(prompt);
  const std::string default_text(default_name);
  // The host may rewrite the filter in place; both buffers have the size it
  // documents, and a longer filter is cut rather than overrun.
  std::array<char, UF_MAX_FSPEC_BUFSIZE> filter_text{};
  std::copy_n(filter.begin(), std::min(filter.size(), filter_text.size() - 1), filter_text.begin());
  std::array<char, UF_MAX_FSPEC_BUFSIZE> chosen{};
  int response = 0;
  const int status = debug_report(
      source, static_cast<int>(where.line()),
      "UF_UI_create_filebox(prompt, title, filter, default_name, filename, &response)",
      UF_UI_create_filebox(prompt_text.c_str(), prompt_text.c_str(), filter_text.data(),
                           default_text.c_str(), chosen.data(), &response));
  if (status != 0 || response != UF_UI_OK) return std::nullopt;
  chosen.back() = '\0';  // never trust the host to terminate
  return std::string(chosen.data());
}

std::string with_default_extension(std::string name, std::string_view extension) {
  if (name.find('.') == std::string::npos) name += extension;
  return name;
}

}  // namespace hlm
