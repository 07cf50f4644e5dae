// What hlmhost's exit status says about a run; --help and the README list the
// same table.
#pragma once

namespace hlm::hlmhost {

inline constexpr int kRunSucceeded = 0;
// The run could not be done: the plug-in could not be loaded, a user action
// of the script (or of the flags) could not be done, or the part could not
// be saved. The part is not saved.
inline constexpr int kRunFailed = 1;
// The command line, document or script is unusable, or there is nothing to
// do; nothing was run and nothing written.
inline constexpr int kBadInput = 2;
// The run was done, but the plug-in showed an error, the verifier could not
// be started, or a file the run wrote was changed by another process before
// the run ended. The part is saved as the host saves it after such a run.
inline constexpr int kPluginShowedError = 3;  // or the host showed one (faces left out)

// The table for --help: one line per status.
inline constexpr const char* kExitStatusHelp =
    "Exit status:\n"
    "  0  the run was done and the plug-in showed no error\n"
    "  1  the run failed: the plug-in could not be loaded, a user action could not be done,\n"
    "     or the part could not be saved (the part is not saved)\n"
    "  2  bad command line, document or script, or nothing to do (nothing is run or written)\n"
    "  3  the plug-in showed an error, a solid was meshed in part only (faces left out),\n"
    "     the verifier could not be started, or a file the run wrote was changed by another\n"
    "     process before the run ended\n"
    "     (the part is saved as the host saves it)\n";

}  // namespace hlm::hlmhost
