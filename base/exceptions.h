#pragma once
// The engine reports errors as exceptions derived from one base; messages are user-facing texts.
#include <stdexcept>
#include <string>

namespace mv {

class EOWToolsException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A silent abort: the operation ends without an error to show (for example a document whose
// root is not the expected one). Error reports skip it.
class EAbort : public EOWToolsException {
 public:
  EAbort() : EOWToolsException("Operation aborted") {}
};

}  // namespace mv
