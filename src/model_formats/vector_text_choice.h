// Which formatter writes the vector lines ("%lf %lf %lf") of the text model
// files. Both give printf's bytes; the AVX-512 one is faster where the
// processor has it, so a machine with AVX-512 would never run the general
// one that other machines rely on. HLM_VECTOR_TEXT=general makes the
// writers use the general formatter on any processor, so that it can be
// run and its files compared with the default's on every machine.
#pragma once

#include <string_view>

namespace hlm {

enum class VectorTextFormatter { kAvx512, kGeneral };

// The formatter for a value of HLM_VECTOR_TEXT (null: not set) on a
// processor with or without AVX-512: "general" asks for the general
// formatter; unset, empty or any other value leaves the choice to the
// processor. (A host's environment may hold anything, and a plug-in has no
// say in it: an unknown value changes nothing rather than failing the run.)
VectorTextFormatter choose_vector_text_formatter(const char* setting, bool avx512_supported);

// The formatter the model writers use in this process: HLM_VECTOR_TEXT and
// the processor, read on the first call and kept.
VectorTextFormatter vector_text_formatter();

// "avx512" or "general".
std::string_view vector_text_formatter_name(VectorTextFormatter formatter);

}  // namespace hlm
