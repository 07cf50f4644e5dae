// The script reader: any bytes are read into actions or refused with an
// InputError, checked against the shipped dialog files and a loaded part.
#include "document.h"
#include "fuzz_files.h"
#include "part_solids.h"
#include "script.h"
#include "sim.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The milling example's part, with small STL files for its solids.
  const auto& dir = hlm_fuzz::work_dir();
  hlm_fuzz::write_seed_solids();
  const std::string part = hlm_fuzz::read_file(HLM_SOURCE_ROOT "/examples/milling/bracket.json");
  hlm_fuzz::write_file(dir / "bracket.json", hlm_fuzz::with_stl_solids(part));
  hlm::sim::Document::load((dir / "bracket.json").string());
  hlm::sim::set_dialog_directory(HLM_SOURCE_ROOT "/vendor/application");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    hlm::sim::parse_script(std::string(hlm_fuzz::text_of(data, size)), "script.json");
  } catch (const hlm::sim::InputError&) {
  }
  return 0;
}
