// mapvane icons OUT.png: a contact sheet of every stock icon at its display size with its name,
// plus the placeholders and link glyphs, for checking the pictures and their size rules by eye.
#include <iostream>
#include <string>

#include "images/icon_sheet.h"
#include "tools/mapvane/commands.h"

namespace mv::cli {

int RunIcons(int argc, char** argv) {
  if (argc != 1) {
    std::cerr << "Usage: mapvane icons OUT.png\n";
    return 2;
  }
  const std::string path = argv[0];
  try {
    WriteStockIconSheet(path);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "mapvane: " << path << ": " << e.what() << "\n";
  }
  return 1;
}

}  // namespace mv::cli
