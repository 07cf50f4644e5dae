// The sections of a tool block that tell its shape: CUTTER (with its
// STANDARD list or SOR/SWEEP profile) and HOLDER.
#pragma once

#include <optional>

#include "readers/tls_statements.h"
#include "readers/tool_library_reader.h"

namespace hlm::readers {

// Reads a CUTTER section whose opening line `open` was just taken; nullopt
// when the file ends inside it.
std::optional<CutterShape> read_cutter_section(StatementReader& in, const Statement& open);
// Reads a HOLDER section whose opening line `open` was just taken.
std::optional<HolderBlock> read_holder_section(StatementReader& in, const Statement& open);

}  // namespace hlm::readers
