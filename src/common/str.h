// Strings, number texts and text lists.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "dllist.h"

// Copy without leading and trailing white space and control characters.
std::string strip_whitespace(std::string_view source);
void strip_trailing_whitespace(std::string& text);
// Copy without leading and trailing blanks (0x20 only).
std::string strip_spaces(std::string_view source);

void str_upper(std::string& text);
void str_lower(std::string& text);

// 1 when equal ignoring the case of a-z, else 0; the n variant compares at
// most n characters.
int anystrmatch(std::string_view a, std::string_view b);
int anystrnmatch(std::string_view a, std::string_view b, std::size_t n);

// Escapes bell, backspace, tab, newline, vertical tab, form feed, carriage
// return, double quote and backslash for the tool library file.
std::string convert_string_out(std::string_view text);
void convert_character_out(char c, std::string& out);
// Undoes convert_string_out in place when flag is non-zero.
void convert_string_in(std::string& text, int flag);

// Fixed decimals, then trailing zeros and a trailing point dropped; "0" for
// zero (also -0.0); "dfmt(): Internal Error" above 1e31 in magnitude.
std::string dfmt(double value, int precision);
std::string dstr(double value);  // dfmt with the default precision (4)
void set_dfmt_precision(int precision);
// Plain fixed decimals, without the zero rules and the trimming.
std::string dfmt_0(double value, int precision);
std::string dstr_0(double value);
// Back to the default precision (for tests and between host runs).
void str_reset();

// Copies at most n characters and always writes a NUL at position n (dst
// holds n + 1 bytes).
void strncpyz(char* dst, const char* src, std::size_t n);

// A text list element: the links, then the owned text.
struct text_element : dl_element {
  std::string text;
};

// Appends a copy of `text`; with `unique` set, returns 0 without change when
// the list already holds it ignoring case. 1 when appended.
int add_text_element(dl_head* list, std::string_view text, int unique);
void free_text_list(dl_head* list);
std::string concat_text_list(const dl_head* list);

// A text list that frees itself.
class TextList {
 public:
  TextList() { init_list_head(&head_); }
  ~TextList() { free_text_list(&head_); }
  TextList(const TextList&) = delete;
  TextList& operator=(const TextList&) = delete;
  dl_head* head() { return &head_; }
  const dl_head* head() const { return &head_; }

 private:
  dl_head head_;
};
