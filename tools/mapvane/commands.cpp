#include "tools/mapvane/commands.h"

namespace mv::cli {

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"dump", "FILE", "print the document as JSON", RunDump},
  };
  return commands;
}

}  // namespace mv::cli
