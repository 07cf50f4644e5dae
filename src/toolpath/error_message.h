// The message window every user-level failure of the toolpath subsystem shows.
#pragma once

#include <string_view>

namespace hlm::toolpath {

// Shows the catalogue text of `literal` ("tag:default") titled "error:Error!!!".
void show_error(std::string_view literal);
// Shows `text` as it is (a host text) under the same title.
void show_error_text(std::string_view text);

}  // namespace hlm::toolpath
