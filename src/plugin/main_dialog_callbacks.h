// The main dialog's callback table, as the plug-in's entry registers it with
// the host's menu.
#pragma once

#include <span>

#include "uf_styler.h"

namespace hlm {

// The table, the terminating entry included, in the order the host expects.
std::span<UF_STYLER_callback_info_t> main_dialog_callbacks();

}  // namespace hlm
