// Loading the plug-in the way the host loads a user-function library: open
// the shared library and call its start-up entry `ufsta`.
#pragma once

#include <optional>
#include <string>

namespace hlm::hlmhost {

// The plug-in next to this executable's build tree:
// <dir of hlmhost>/../lib/libhlmverify.so (the build tree and an
// installation lay them out alike); "" when the executable's
// place cannot be read.
std::string default_plugin_path();

// An installation's own vendor folder (dialog files, text catalogue,
// tool-describing program): <dir of hlmhost>/../share/hlmverify/vendor. When
// neither UGII_VENDOR_DIR nor UGALLIANCE_DIR is set (or both are empty) and
// that folder exists, sets UGII_VENDOR_DIR to it, so that the host, the
// plug-in and whatever they start find the same folder. Returns the folder
// when it was set.
std::optional<std::string> use_installed_vendor_folder();

// Opens the library (a name without "/" is a file in the current directory)
// and calls its ufsta. Returns "" on success, else one line
// saying what went wrong (the library cannot be loaded, it has no ufsta).
// The library stays loaded for the life of the process, as on the host.
std::string load_and_start_plugin(const std::string& path);

}  // namespace hlm::hlmhost
