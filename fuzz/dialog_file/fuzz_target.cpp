// The dialog-file reader: any bytes are read into a dialog's items or
// refused with a DialogFileError.
#include "dialog_file.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const hlm::sim::DialogDefinition dialog =
        hlm::sim::parse_dialog_text(hlm_fuzz::text_of(data, size), "fuzz.dlg");
    if (dialog.items.empty()) hlm_fuzz::finding("a dialog was read without its own item");
  } catch (const hlm::sim::DialogFileError&) {
  }
  return 0;
}
