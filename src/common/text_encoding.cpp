/*
 * Turns arbitrary bytes into well-formed UTF-8, and then into text that is safe to show on a
 * terminal. sequence_at decodes one sequence and checks its lead byte range, its continuation
 * bytes, the minimum code point for its length, surrogates and the U+10FFFF limit. valid_utf8
 * walks the input, copying each good sequence and replacing each bad byte. terminal_text calls
 * valid_utf8 first, so its byte-by-byte scan only sees well-formed sequences, and then escapes the
 * control characters.
 */
#include "common/text_encoding.h"

#include <cstdint>

namespace hlm {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kHex = "0123456789ABCDEF";

// The length of the well-formed sequence at the start of `text` and its
// code point; 0 when the first byte begins none.
std::size_t sequence_at(std::string_view text, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  std::size_t length = 0;
  char32_t least = 0;
  // A lead of 0xC0 or 0xC1 could only start an overlong two-byte form, so the two-byte range
  // starts at 0xC2. A lead of 0xF5 or above would exceed U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    least = 0x80;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    least = 0x800;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    least = 0x10000;
    code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the text is rejected before any continuation byte is read
  // past the end.
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // `least` rejects overlong forms: "\xE0\x80\x80" decodes to 0, which is below 0x800, so the
  // function returns 0.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

void append_hex_byte(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

}  // namespace

std::string valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    char32_t code = 0;
    const std::size_t length = sequence_at(text, code);
    if (length == 0 || code == 0xFFFE || code == 0xFFFF) {
      out += kReplacement;
      // On a bad byte, only that byte is skipped, so the next byte is tried as a new lead. A
      // well-formed noncharacter is skipped whole, so its three bytes give a single replacement.
      text.remove_prefix(length == 0 ? 1 : length);
      continue;
    }
    out += text.substr(0, length);
    text.remove_prefix(length);
  }
  return out;
}

std::string terminal_text(std::string_view text) {
  const std::string valid = valid_utf8(text);
  std::string out;
  out.reserve(valid.size());
  for (std::size_t i = 0; i < valid.size(); ++i) {
    const auto byte = static_cast<unsigned char>(valid[i]);
    if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      append_hex_byte(out, byte);
    } else if (byte == 0xC2 && i + 1 < valid.size() &&
               static_cast<unsigned char>(valid[i + 1]) <= 0x9F) {
      // U+0080 to U+009F: the second byte is the code point's low byte.
      const auto low = static_cast<unsigned char>(valid[++i]);
      out += "\\u00";
      out += kHex[low >> 4];
      out += kHex[low & 0xF];
    } else {
      // Because the text is valid UTF-8, the other bytes of a multibyte sequence are copied
      // unchanged and can never be mistaken for a C0 control.
      out += valid[i];
    }
  }
  return out;
}

}  // namespace hlm
