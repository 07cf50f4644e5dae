// The user file's text while it is built. Every line is written from a
// pattern that reads exactly as the line does in the file, tabs, blanks and
// line feed included, with "%s", "%d" or "%f" where a value goes.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "common/frames_and_angles.h"
#include "common/number_text.h"

namespace hlm {

// A value the user file cannot carry: it holds a line break or another
// control character, and the user file has no escape for one (a line break
// would start a keyword line of its own). `keyword` is the first word of the
// line the value was meant for ("ZEPHRAN_MACHINE").
struct UnwritableValue {
  std::string keyword;
  std::string value;
};

// A coordinate system the part is to remember once the user file is open.
struct RememberedWcs {
  std::string name;
  Frame matrix;
};

// Whether the user file can carry `value` on one of its lines.
bool fits_user_file_line(std::string_view value);

class UsrText {
 public:
  // Appends the pattern with each hole ("%s", "%d", "%f") replaced by the
  // next value, already formatted (a missing value leaves the hole empty).
  // Values are never taken as patterns.
  void put(std::string_view pattern, std::initializer_list<std::string_view> values = {});
  // Appends constant lines.
  void put_all(std::span<const std::string_view> lines);
  const std::string& text() const { return text_; }
  // The first value put that the user file cannot carry; the text is not
  // to be written then.
  const std::optional<UnwritableValue>& unwritable() const { return unwritable_; }
  // The current WCS the text names, for the part to remember when the file
  // is open (writeUsrFile), not before.
  void remember_wcs(RememberedWcs wcs) { wcs_ = std::move(wcs); }
  const std::optional<RememberedWcs>& remembered_wcs() const { return wcs_; }

 private:
  std::string text_;
  std::optional<UnwritableValue> unwritable_;
  std::optional<RememberedWcs> wcs_;
};

// Six decimals without trailing zeros or point ("0" for zero).
std::string dfmt6(double value);

}  // namespace hlm
