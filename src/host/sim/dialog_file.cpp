// The .dlg reader: one statement per line, properties indented under the item
// they describe. Everything is checked once the item is complete, so that the
// order of its properties does not matter.
#include "dialog_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "item_values.h"

namespace hlm::sim {
namespace {

// A problem of one line; an item found incomplete is reported at its own line.
class LineError : public std::runtime_error {
 public:
  // Without a line number, Parser::parse reports the line being read when the error is thrown.
  explicit LineError(const std::string& what, std::optional<int> line = std::nullopt)
      : std::runtime_error(what), line(line) {}
  std::optional<int> line;
};

// One token of a statement: a bare word or a quoted text.
struct Token {
  std::string text;
  bool quoted = false;
};

// Spaces and tabs separate tokens, and a double quote also ends a bare word, so ab"c d" gives the
// word ab and then the quoted text c d. Inside quotes only a backslash before a quote or a
// backslash is allowed.
std::vector<Token> tokenize(std::string_view line) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
    } else if (line[i] == '"') {
      Token token;
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          if (i == line.size() || (line[i] != '"' && line[i] != '\\')) {
            throw LineError("only \\\" and \\\\ may follow a backslash");
          }
          c = line[i++];
        }
        token.text += c;
      }
      if (!closed) throw LineError("a quoted text is not closed");
      tokens.push_back(std::move(token));
    } else {
      std::size_t end = line.find_first_of(" \t\"", i);
      if (end == std::string_view::npos) end = line.size();
      Token word;
      word.text = line.substr(i, end - i);
      tokens.push_back(std::move(word));
      i = end;
    }
  }
  return tokens;
}

// The whole token must be an unquoted decimal integer that fits an int: from_chars takes no
// leading + or spaces, 12x fails because end stops short, and a quoted "3" is refused.
int parse_integer(const Token& token) {
  int value = 0;
  const char* first = token.text.data();
  const char* last = first + token.text.size();
  auto [end, ec] = std::from_chars(first, last, value);
  if (token.quoted || token.text.empty() || ec != std::errc() || end != last) {
    throw LineError("\"" + token.text + "\" is not an integer");
  }
  return value;
}

double parse_real(const Token& token) {
  double value = 0.0;
  const char* first = token.text.data();
  const char* last = first + token.text.size();
  auto [end, ec] = std::from_chars(first, last, value);
  // The isfinite check refuses the inf and nan spellings that from_chars accepts.
  if (token.quoted || token.text.empty() || ec != std::errc() || end != last ||
      !std::isfinite(value)) {
    throw LineError("\"" + token.text + "\" is not a number");
  }
  return value;
}

// The first character must be a letter or underscore and the rest letters, digits or underscores:
// _a1 passes, while 1a and a-b do not.
bool valid_item_id(std::string_view id) {
  if (id.empty() || std::isdigit(static_cast<unsigned char>(id[0]))) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

// An item being read, with what can only be checked once it is complete.
struct PendingItem {
  DialogItem item;
  // The item's own line, where problems found by check() are reported.
  int line = 0;
  std::vector<int> insensitive;  // -1: the whole item
  // Set by a bare "insensitive" line; it makes every sub-item start insensitive.
  bool whole_insensitive = false;
};

void check(PendingItem& pending) {
  DialogItem& item = pending.item;
  const int options = static_cast<int>(item.options.size());
  // Kinds with per-sub-item sensitivity need at least one option.
  if (has_subitem_sensitivity(item.kind) && options == 0) {
    throw LineError("item " + item.id + " needs at least one option");
  }
  // A value of 0 is accepted even for an item without options; any other value must index an
  // option, so with 3 options 0 to 2 pass and 3 fails.
  if (takes_options(item.kind) && item.integer != 0 &&
      (item.integer < 0 || item.integer >= options)) {
    throw LineError("item " + item.id + ": value " + std::to_string(item.integer) +
                    " is not one of its " + std::to_string(options) + " options");
  }
  if (item.kind == ItemKind::kToggle && item.integer != 0 && item.integer != 1) {
    throw LineError("item " + item.id + ": a toggle's value is 0 or 1");
  }
  const int entries = static_cast<int>(item.strings.size());
  std::set<int> seen;
  for (int index : item.selected) {
    if (index < 0 || index >= entries) {
      throw LineError("item " + item.id + ": selected entry " + std::to_string(index) +
                      " does not exist");
    }
    if (!seen.insert(index).second) {
      throw LineError("item " + item.id + ": entry " + std::to_string(index) +
                      " is selected twice");
    }
  }
  if (!item.multiple_selection && item.selected.size() > 1) {
    throw LineError("item " + item.id + " allows one selected entry; add \"multiple\"");
  }
  // Sorting makes "selected 2 0" and "selected 0 2" give the same item.
  std::sort(item.selected.begin(), item.selected.end());
  const bool per_subitem = has_subitem_sensitivity(item.kind);
  // One flag per option for per-sub-item kinds, otherwise a single flag. For example, 3 options
  // with "insensitive 1" give {1,0,1}, and a bare "insensitive" together with "insensitive 1"
  // gives {0,0,0}.
  item.sensitivity.assign(per_subitem ? options : 1, pending.whole_insensitive ? 0 : 1);
  for (int index : pending.insensitive) {
    // A sub-item index on a kind without sub-item sensitivity is refused whatever its value.
    if (!per_subitem || index < 0 || index >= options) {
      throw LineError("item " + item.id + " has no sub-item " + std::to_string(index));
    }
    item.sensitivity[index] = 0;
  }
}

class Parser {
 public:
  // Lines are numbered from 1, and each LineError becomes a DialogFileError naming the origin and
  // the line. The last item is only closed after the loop, so its check errors are reported there,
  // at that item's own line.
  DialogDefinition parse(std::string_view text, const std::string& origin) {
    DialogDefinition definition;
    definition.path = origin;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      try {
        statement(tokenize(line), number);
      } catch (const LineError& e) {
        throw DialogFileError(origin + ":" + std::to_string(e.line.value_or(number)) + ": " +
                              e.what());
      }
    }
    try {
      close_item();
    } catch (const LineError& e) {
      throw DialogFileError(origin + ":" + std::to_string(e.line.value_or(number)) + ": " +
                            e.what());
    }
    // An empty or comment-only file never produces the dialog item.
    if (items_.empty()) throw DialogFileError(origin + ": no \"dialog\" line");
    definition.items = std::move(items_);
    return definition;
  }

 private:
  void statement(const std::vector<Token>& tokens, int line) {
    // Blank lines and lines whose first bare word starts with # are skipped; a # later on a line
    // is an ordinary token.
    if (tokens.empty() || (!tokens[0].quoted && tokens[0].text.starts_with("#"))) return;
    if (tokens[0].quoted) throw LineError("a line starts with a keyword");
    const std::string& keyword = tokens[0].text;
    if (keyword == "dialog") return dialog(tokens);
    // A non-empty items_ shows that the dialog line has been read, so every other statement must
    // come after it.
    if (items_.empty()) throw LineError("the file starts with a \"dialog\" line");
    if (keyword == "item") return item(tokens, line);
    if (!pending_) throw LineError("\"" + keyword + "\" stands before any item");
    property(keyword, tokens);
  }

  // The dialog becomes items_[0], with a single sensitivity flag that is set on.
  void dialog(const std::vector<Token>& tokens) {
    if (!items_.empty()) throw LineError("a second \"dialog\" line");
    expect(tokens, 2, "dialog \"TITLE\"");
    text_argument(tokens, 1);
    DialogItem dialog;
    dialog.id = UF_STYLER_DIALOG_INDEX;
    dialog.kind = ItemKind::kDialog;
    dialog.label = tokens[1].text;
    dialog.sensitivity = {1};
    items_.push_back(std::move(dialog));
  }

  void item(const std::vector<Token>& tokens, int line) {
    // Closing the previous item first reports its problems at its own line, before this line is
    // checked.
    close_item();
    expect(tokens, 3, "item ID KIND");
    const std::string& id = tokens[1].text;
    if (tokens[1].quoted || !valid_item_id(id) || id == UF_STYLER_DIALOG_INDEX) {
      throw LineError("\"" + id + "\" is not a valid item id");
    }
    // ids_ keeps every id read so far, so a repeated id is refused even after the first item is
    // closed.
    if (!ids_.insert(id).second) throw LineError("item " + id + " is defined twice");
    auto kind = kind_from_keyword(tokens[2].text);
    if (tokens[2].quoted || !kind) throw LineError("unknown item kind \"" + tokens[2].text + "\"");
    pending_.emplace();
    pending_->item.id = id;
    pending_->item.kind = *kind;
    pending_->line = line;
  }

  // A keyword that is valid only for other kinds, such as option on a text item, falls through to
  // the final error.
  void property(const std::string& keyword, const std::vector<Token>& tokens) {
    DialogItem& item = pending_->item;
    const ItemKind kind = item.kind;
    if (keyword == "label") {
      expect(tokens, 2, "label \"TEXT\"");
      item.label = text_argument(tokens, 1);
    } else if (keyword == "option" && takes_options(kind)) {
      expect(tokens, 2, "option \"TEXT\"");
      item.options.push_back(text_argument(tokens, 1));
    } else if (keyword == "entry" && kind == ItemKind::kList) {
      expect(tokens, 2, "entry \"TEXT\"");
      item.strings.push_back(text_argument(tokens, 1));
    } else if (keyword == "selected" && kind == ItemKind::kList) {
      if (tokens.size() < 2) throw LineError("\"selected\" needs at least one index");
      for (std::size_t i = 1; i < tokens.size(); ++i)
        item.selected.push_back(parse_integer(tokens[i]));
    } else if (keyword == "multiple" && kind == ItemKind::kList) {
      expect(tokens, 1, "multiple");
      item.multiple_selection = true;
    } else if (keyword == "insensitive") {
      if (tokens.size() == 1) {
        pending_->whole_insensitive = true;
      } else {
        expect(tokens, 2, "insensitive [SUBITEM]");
        pending_->insensitive.push_back(parse_integer(tokens[1]));
      }
    } else if (keyword == "value") {
      value(tokens);
    } else {
      throw LineError("\"" + keyword + "\" does not apply to a " + std::string(kind_keyword(kind)) +
                      " item");
    }
  }

  // Text items take a quoted value, integer-valued kinds an integer, and real items a finite
  // number; all other kinds refuse a value.
  void value(const std::vector<Token>& tokens) {
    DialogItem& item = pending_->item;
    expect(tokens, 2, "value VALUE");
    if (item.kind == ItemKind::kText) {
      item.text = text_argument(tokens, 1);
    } else if (has_integer_value(item.kind)) {
      item.integer = parse_integer(tokens[1]);
    } else if (item.kind == ItemKind::kReal) {
      item.real = parse_real(tokens[1]);
    } else {
      throw LineError("a " + std::string(kind_keyword(item.kind)) + " item has no value");
    }
  }

  // Check errors are given the item's line; then the item is moved to items_ and pending_ is
  // emptied for the next item.
  void close_item() {
    if (!pending_) return;
    try {
      check(*pending_);
    } catch (const LineError& e) {
      throw LineError(e.what(), pending_->line);
    }
    items_.push_back(std::move(pending_->item));
    pending_.reset();
  }

  // The count includes the keyword, so label "x" has two tokens; both too few and too many tokens
  // are refused.
  static void expect(const std::vector<Token>& tokens, std::size_t count, const char* form) {
    if (tokens.size() != count) throw LineError(std::string("expected: ") + form);
  }

  // Returns a reference into tokens that stays valid only as long as they do; callers copy it into
  // the item.
  static const std::string& text_argument(const std::vector<Token>& tokens, std::size_t i) {
    if (!tokens[i].quoted) throw LineError("a text is written between double quotes");
    return tokens[i].text;
  }

  std::vector<DialogItem> items_;
  std::set<std::string> ids_;
  std::optional<PendingItem> pending_;
};

}  // namespace

// A fresh Parser for each call, so no ids or items carry over between texts.
DialogDefinition parse_dialog_text(std::string_view text, const std::string& origin) {
  return Parser().parse(text, origin);
}

DialogDefinition read_dialog_file(const std::string& path) {
  // Binary mode keeps the file's bytes exactly as they are.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DialogFileError(path + ": cannot open the dialog file");
  std::ostringstream text;
  text << in.rdbuf();
  // bad() after the copy separates a read failure from an ordinary end of file.
  if (in.bad()) throw DialogFileError(path + ": cannot read the dialog file");
  return parse_dialog_text(text.str(), path);
}

// For a/b/x.dlg the key is x.dlg; a name with no slash is its own key, and a name ending in a
// slash gives an empty key.
std::string dialog_key(const std::string& dialog_file) {
  const auto slash = dialog_file.find_last_of('/');
  return slash == std::string::npos ? dialog_file : dialog_file.substr(slash + 1);
}

}  // namespace hlm::sim
