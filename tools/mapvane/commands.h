#pragma once
// The subcommands of mapvane. Each lives in its own file and is listed in commands.cpp.
#include <functional>
#include <string_view>
#include <vector>

namespace mv::cli {

struct Command {
  std::string_view name;
  std::string_view args;
  std::string_view summary;
  std::function<int(int, char**)> run;  // argc/argv after the command name
};

// Every command, in the order --help lists them.
const std::vector<Command>& Commands();

// The commands themselves.
int RunDump(int argc, char** argv);
int RunIcons(int argc, char** argv);
int RunOutline(int argc, char** argv);
int RunInfo(int argc, char** argv);
int RunPack(int argc, char** argv);
int RunRender(int argc, char** argv);

}  // namespace mv::cli
