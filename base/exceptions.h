#pragma once
// The engine reports errors as exceptions derived from one base; messages are user-facing texts.
#include <stdexcept>
#include <string>

namespace mv {

class EOWToolsException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace mv
