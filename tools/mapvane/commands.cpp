#include "tools/mapvane/commands.h"

namespace mv::cli {

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"dump", "FILE", "print the document as JSON", RunDump},
      {"icons", "OUT.png", "draw every stock icon at its display size, with names", RunIcons},
  };
  return commands;
}

}  // namespace mv::cli
