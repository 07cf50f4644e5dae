// The export check and the preview end to end, on a small export (export/:
// a user file, its tool library, a cutter-location file and three models):
// the first byte chooses the file the rest of the input replaces. Nothing
// may crash, the JSON report must be JSON, and every picture the preview
// lists must have been written.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "export_check/export_check.h"
#include "export_preview/export_preview.h"
#include "fuzz_files.h"

namespace {

const char* const kFiles[] = {"part.usr", "part.tls", "part.cls",
                              "part.stk", "part.fxt", "part.dsn"};

std::filesystem::path export_dir() { return hlm_fuzz::work_dir() / "export"; }

void write_export() {
  for (const char* name : kFiles) {
    hlm_fuzz::write_file(export_dir() / name, hlm_fuzz::read_file(std::string(HLM_SOURCE_ROOT) +
                                                                  "/fuzz/export_check_preview/"
                                                                  "export/" +
                                                                  name));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  write_export();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* replaced = kFiles[data[0] % std::size(kFiles)];
  hlm_fuzz::write_file(export_dir() / replaced, hlm_fuzz::text_of(data + 1, size - 1));
  const std::string usr = (export_dir() / "part.usr").string();

  const hlm::check::CheckReport report = hlm::check::check_export(usr);
  std::ostringstream text, json;
  hlm::check::write_text_report(report, text);
  hlm::check::write_json_report(report, json);
  if (!nlohmann::json::accept(json.str())) hlm_fuzz::finding("the JSON report is not JSON");

  const auto out = hlm_fuzz::work_dir() / "preview";
  std::error_code ignored;
  std::filesystem::remove_all(out, ignored);
  const hlm::preview::PreviewResult preview = hlm::preview::write_preview(usr, out.string());
  for (const std::string& written : preview.written) {
    if (!std::filesystem::is_regular_file(written)) {
      hlm_fuzz::finding("the preview lists " + written + ", which it did not write");
    }
  }
  write_export();
  return 0;
}
