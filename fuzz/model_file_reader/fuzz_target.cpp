// The model file reader (polygon and STL, text and binary): any bytes give what could be read and
// the problems found.
#include "reader_result.h"
#include "readers/model_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hlm_fuzz::check_result(hlm::readers::read_model_file(hlm_fuzz::text_of(data, size), "fuzz.dsn"));
  return 0;
}
