// The tool library reader: any bytes give what could be read and the problems found.
#include "reader_result.h"
#include "readers/tool_library_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hlm_fuzz::check_result(
      hlm::readers::read_tool_library(hlm_fuzz::text_of(data, size), "fuzz.tls"));
  return 0;
}
