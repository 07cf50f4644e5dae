// The machine file's reader: any bytes give the component names of each
// role, or none.
#include "fuzz_files.h"
#include "toolpath/process_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto path = hlm_fuzz::work_dir() / "machine.mch";
  hlm_fuzz::write_file(path, hlm_fuzz::text_of(data, size));
  hlm::get_machine_component_names(path.string());
  hlm::free_component_vars();
  return 0;
}
