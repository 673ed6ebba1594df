// mapvane: the command-line front end of the viewer engine. People use it to inspect and convert
// mind maps in scripts; every subcommand opens documents exactly as the desktop viewer does.
#include <iostream>
#include <string>
#include <string_view>

#include "engine/engine_setup.h"
#include "tools/mapvane/commands.h"

namespace {

void PrintHelp(std::ostream& out) {
  out << "Usage: mapvane [--help] [--version] COMMAND [ARGS]\n\n"
         "Opens Mapvane mind maps and the outlines it imports, without a window.\n\n"
         "Options:\n"
         "  --help      show this help and exit\n"
         "  --version   show the version and exit\n";
  const auto& commands = mv::cli::Commands();
  if (!commands.empty()) {
    out << "\nCommands:\n";
    for (const auto& c : commands) {
      std::string head = std::string(c.name) + " " + std::string(c.args);
      out << "  " << head << std::string(head.size() < 22 ? 22 - head.size() : 1, ' ') << c.summary << "\n";
    }
  }
  out << "\nErrors are printed on standard error; the exit status is then 1.\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintHelp(std::cerr);
    return 2;
  }
  const std::string_view first = argv[1];
  if (first == "--help" || first == "-h") {
    PrintHelp(std::cout);
    return 0;
  }
  if (first == "--version") {
    std::cout << "mapvane " << MV_VERSION << "\n";
    return 0;
  }
  for (const auto& c : mv::cli::Commands()) {
    if (c.name != first) continue;
    // Errors that opening shows without raising them (an import's own error before it gives up)
    // are printed; the message after them names the file.
    mv::TEngineOptions options;
    options.reportError = [](const std::exception& e) { std::cerr << "mapvane: " << e.what() << "\n"; };
    mv::InitializeEngine(options);
    return c.run(argc - 2, argv + 2);
  }
  std::cerr << "mapvane: unknown command '" << first << "' (see mapvane --help)\n";
  return 2;
}
