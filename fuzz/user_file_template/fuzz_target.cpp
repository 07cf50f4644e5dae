// The user-file template's reader: any bytes give the machine file the
// template names, or none.
#include "fuzz_files.h"
#include "toolpath/process_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto path = hlm_fuzz::work_dir() / "template.usr";
  hlm_fuzz::write_file(path, hlm_fuzz::text_of(data, size));
  (void)hlm::get_machine_file_name(path.string());
  return 0;
}
