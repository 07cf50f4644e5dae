// The user file reader: any bytes give what could be read and the problems found.
#include "reader_result.h"
#include "readers/user_file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hlm_fuzz::check_result(hlm::readers::read_user_file(hlm_fuzz::text_of(data, size), "fuzz.usr"));
  return 0;
}
