// Reporting of host-call statuses: a non-zero status shows two warning
// windows naming the source, line and call; the caller carries on.
#pragma once

namespace hlm {

// Returns `status` unchanged.
int debug_report(const char* source, int line, const char* call_text, int status);

// Reports a host call with its own text and line under the given source name.
#define HLM_REPORT(source, call) ::hlm::debug_report((source), __LINE__, #call, (call))

}  // namespace hlm
