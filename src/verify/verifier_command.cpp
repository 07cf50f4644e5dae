#include "verify/verifier_command.h"

#include <array>
#include <string_view>

namespace hlm {

namespace {

constexpr std::array<std::string_view, 3> kFastMillWords = {"CUTMETHD=fastmill", "DSPRES=auto",
                                                            "MRESAUTO=on"};

// The template the verifier starts from when the user names none.
std::string default_template(const VerifierRequest& request) {
  return request.halmor_library + "/" + (request.units == 1 ? "ug_initm.usr" : "ug_init.usr");
}

// The process mode adds 1 (batch), the cut mode 2 (fast milling).
constexpr int kBatchMode = 1;
constexpr int kFastMillMode = 2;

void append_mode_words(int mode, std::vector<std::string>& words) {
  if (mode == kBatchMode || mode == kBatchMode + kFastMillMode) words.emplace_back("batchp");
  if (mode == kFastMillMode || mode == kBatchMode + kFastMillMode)
    words.insert(words.end(), kFastMillWords.begin(), kFastMillWords.end());
}

}  // namespace

std::string torvane_launcher_path(const std::string& products) {
  return products + "/commands/torvane";
}

std::vector<std::string> torvane_arguments(const VerifierRequest& request) {
  std::vector<std::string> words{torvane_launcher_path(request.products)};
  if (request.in_process) {
    // The in-process file carries its own setup: no template, no "fitall".
    words.push_back("ip=" + *request.in_process);
  } else {
    words.push_back("usr=" + request.user_template.value_or(default_template(request)));
    words.emplace_back("fitall");
  }
  words.push_back("addusr=" + request.usr_path);
  if (request.optimize) words.emplace_back("optimize");
  append_mode_words(request.mode, words);
  return words;
}

}  // namespace hlm
