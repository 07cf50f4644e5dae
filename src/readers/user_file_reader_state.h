// The user file reader's state, shared by the files that read its sections.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "readers/text_lines.h"
#include "readers/user_file_reader.h"
#include "readers/usr_settings.h"

namespace hlm::readers {

class UserFileReader {
 public:
  UserFileReader(std::string_view bytes, ProblemLog& log) : lines_(bytes, log), log_(log) {}

  UserFile read();

  // Sections whose keyword line `k` was just read (user_file_lists.cpp and
  // user_file_models.cpp).
  void read_toolpath_list(const KeywordLine& k);
  void read_tool_change_list(const KeywordLine& k);
  void read_model_list(const KeywordLine& k);
  void read_view_list(const KeywordLine& k);
  void read_machine_setups(const KeywordLine& k);
  void read_csys_list(const KeywordLine& k);

 private:
  bool read_head();
  void read_keyword_line(const KeywordLine& k);
  void read_model(const TextLine& begin);
  void read_model_file_block(const TextLine& begin, ModelFileKind kind, std::string_view path,
                             ModelEntry& model);
  void read_stock_box(const TextLine& begin, std::string_view size, ModelEntry& model);
  std::optional<ToolChangeItem> read_tool_change_item(const KeywordLine& begin);
  std::optional<KeywordLine> read_item_settings(const TextLine& open, SettingBlock& block);

  // Reads the lines of a block up to the line `end`, handing every other
  // line to `line`; false when the file ends first (reported at `open`).
  bool read_until(std::string_view end, const TextLine& open,
                  const std::function<void(const TextLine&)>& line);
  // The settings of a block up to the line `end`; nested blocks are not
  // expected (they are reported).
  std::optional<SettingBlock> read_settings(std::string_view end, const TextLine& open,
                                            std::string what);
  // Checks that a list's keyword line opens it with `begin`.
  bool opens_list(const KeywordLine& k, std::string_view begin);

  LineReader lines_;
  ProblemLog& log_;
  UserFile file_;
  std::set<std::string, std::less<>> seen_keywords_;
};

}  // namespace hlm::readers
