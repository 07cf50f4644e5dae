// The G-code program reader: any bytes give what could be read and the problems found.
#include "reader_result.h"
#include "readers/toolpath_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hlm_fuzz::check_result(hlm::readers::read_nc_program(hlm_fuzz::text_of(data, size), "fuzz.ptp"));
  return 0;
}
