// The part document's reader and saver: any bytes are read or refused with
// an InputError, and a document that was read saves to a text that reads
// back and saves to the same text again.
#include <optional>

#include "document.h"
#include "fuzz_files.h"
#include "part_solids.h"

using hlm::sim::Document;
using hlm::sim::InputError;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hlm_fuzz::write_seed_solids();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = (hlm_fuzz::work_dir() / "part.json").string();
  hlm_fuzz::write_file(path, hlm_fuzz::text_of(data, size));
  std::optional<Document> document;
  try {
    document = Document::load(path);
  } catch (const InputError&) {
    return 0;
  }
  document->save();
  const std::string saved = hlm_fuzz::read_file(path);
  try {
    Document::load(path).save();
  } catch (const InputError& error) {
    hlm_fuzz::finding(std::string("a saved document does not read back: ") + error.what());
  }
  if (hlm_fuzz::read_file(path) != saved) {
    hlm_fuzz::finding("a saved document saves differently when read back");
  }
  return 0;
}
