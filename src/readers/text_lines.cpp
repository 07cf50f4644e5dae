/*
 * Splits the bytes into numbered lines on demand: split cuts and reports, and next and peek share
 * one pending line, so a peeked line is split, numbered and reported only once.
 */
#include "readers/text_lines.h"

namespace hlm::readers {

std::optional<TextLine> LineReader::split() {
  if (position_ >= bytes_.size()) return std::nullopt;
  const std::size_t end = bytes_.find('\n', position_);
  TextLine line;
  line.number = ++split_number_;
  if (end == std::string_view::npos) {
    line.text = bytes_.substr(position_);
    position_ = bytes_.size();
    log_.at_line(line.number, "the file ends without a line feed (cut short?)");
  } else {
    line.text = bytes_.substr(position_, end - position_);
    position_ = end + 1;
  }
  // Only one carriage return is removed, so "a\r\r" reads as "a\r".
  if (!line.text.empty() && line.text.back() == '\r') {
    line.text.remove_suffix(1);
    if (!carriage_return_reported_) {
      log_.at_line(line.number, "the line ends in a carriage return (written for another system?)");
      carriage_return_reported_ = true;
    }
  }
  return line;
}

std::optional<TextLine> LineReader::next() {
  std::optional<TextLine> line = pending_ ? pending_ : split();
  pending_.reset();
  // Only lines handed out move line_number, so a peek leaves it on the last line taken.
  if (line) number_ = line->number;
  return line;
}

std::optional<TextLine> LineReader::peek() {
  if (!pending_) pending_ = split();
  return pending_;
}

}  // namespace hlm::readers
