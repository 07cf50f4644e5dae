// The plug-in's entry: the host calls ufsta once when it loads the library,
// which then registers the main dialog and its callbacks for the menu.
#include <array>

#include "plugin/ufsta.h"

#include "plugin/main_dialog_callbacks.h"
#include "session/host_bracket.h"
#include "session/messages.h"
#include "verify/main_dialog.h"

void ufsta(char* /*param*/, int* /*retcode*/, int /*rlen*/) {
  hlm::with_host([] {
    // One dialog for the menu, then the terminating empty entry.
    static std::array<UF_MB_styler_actions_t, 2> menu_actions = {{
        {hlm::kMainDialogFile, nullptr, hlm::main_dialog_callbacks().data()},
        {nullptr, nullptr, nullptr},
    }};
    if (const int status = UF_MB_add_styler_actions(menu_actions.data()); status != 0) {
      hlm::log_line(hlm::host_fail_message(status));
    }
  });
}
