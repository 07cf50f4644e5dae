// The text catalogue: any bytes as ugRes.local load, and lookups of the
// plug-in's literals and of the file's own first tag give a text.
#include <cstdlib>

#include "fuzz_files.h"
#include "session/text_catalogue.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("UGII_VENDOR_DIR", hlm_fuzz::work_dir().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = hlm_fuzz::text_of(data, size);
  hlm_fuzz::write_file(hlm_fuzz::work_dir() / "application/ugRes.local", bytes);
  hlm::initLanguage();
  const std::string first_tag = hlm::splitUpLine(bytes.substr(0, bytes.find('\n'))).first;
  for (const std::string& literal :
       {std::string("HLMVERIFY_TITLE:Run TORVANE"), std::string("NO_TAG_HERE"), first_tag + ":x"}) {
    (void)hlm::getNativeText(literal);
  }
  hlm::freeLanguage();
  return 0;
}
