#include "model_formats/vector_text_choice.h"

#include <cstdlib>

#include "model_formats/vector_text_avx512.h"

namespace hlm {

VectorTextFormatter choose_vector_text_formatter(const char* setting, bool avx512_supported) {
  if (setting != nullptr && std::string_view(setting) == "general") {
    return VectorTextFormatter::kGeneral;
  }
  return avx512_supported ? VectorTextFormatter::kAvx512 : VectorTextFormatter::kGeneral;
}

VectorTextFormatter vector_text_formatter() {
  // Read once: the writers of every file of a run use the same formatter,
  // whatever the process does to its environment later.
  static const VectorTextFormatter formatter =
      choose_vector_text_formatter(std::getenv("HLM_VECTOR_TEXT"), vector_text_avx512_supported());
  return formatter;
}

std::string_view vector_text_formatter_name(VectorTextFormatter formatter) {
  return formatter == VectorTextFormatter::kAvx512 ? "avx512" : "general";
}

}  // namespace hlm
