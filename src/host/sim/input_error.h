// A part document or script that cannot be used as written. The message
// names the file, the place in it and the problem, on one line.
#pragma once

#include <stdexcept>
#include <string>

namespace hlm::sim {

class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace hlm::sim
