// The cutter-location file reader: any bytes give what could be read and the problems found.
#include "reader_result.h"
#include "readers/toolpath_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hlm_fuzz::check_result(hlm::readers::read_cls_file(hlm_fuzz::text_of(data, size), "fuzz.cls"));
  return 0;
}
