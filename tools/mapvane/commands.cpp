/*
 * Holds the single table of mapvane subcommands, each with its name, argument synopsis, one-line
 * summary and handler. main matches the first argument against the names and runs the handler with
 * the remaining arguments, and --help prints the entries in this order.
 */
#include "tools/mapvane/commands.h"

namespace mv::cli {

const std::vector<Command>& Commands() {
  // Built once, on the first call, as a function-local static, so every caller gets the same
  // vector.
  static const std::vector<Command> commands = {
      {"dump", "[--layout] FILE", "print the document as JSON (--layout: laid out, with box sizes and branch extents)", RunDump},
      {"outline", "FILE", "print the map as indented outline text", RunOutline},
      {"info", "FILE", "print title, topic count, style sheet and pictures", RunInfo},
      {"pack", "OUT DOC [PNG...]", "pack a native XML document and pictures into a .mvnx", RunPack},
      {"render", "FILE -o OUT", "draw the map as a PNG, SVG or PDF picture (options: --format png|svg|pdf, "
       "--branch ID, --scale S, --max-size PX, --transparent)", RunRender},
      {"icons", "OUT.png", "draw every stock icon at its display size, with names", RunIcons},
  };
  return commands;
}

}  // namespace mv::cli
