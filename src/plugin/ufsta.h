// The plug-in's entry, as the host calls it once when it loads the library:
// the library's one exported symbol, with the C linkage the host looks for.
#pragma once

extern "C" __attribute__((visibility("default"))) void ufsta(char* param, int* retcode, int rlen);
