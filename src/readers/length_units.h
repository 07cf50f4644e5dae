// The two length units of the exported files.
#pragma once

#include <string_view>

namespace hlm::readers {

enum class LengthUnits { kMillimetre, kInch };

// "millimetre" or "inch", for messages.
inline std::string_view units_name(LengthUnits units) {
  return units == LengthUnits::kMillimetre ? "millimetre" : "inch";
}

}  // namespace hlm::readers
