#pragma once
// Runs the mapvane program as scripts do and captures what it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace mv::test {

struct TRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A folder of this test process's own, removed when it ends: ctest runs the tests side by side,
// and other checkouts may run the same tests at the same time.
inline const std::string& ScratchDir() {
  struct TScratch {
    std::string dir;
    ~TScratch() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  };
  static const TScratch scratch = [] {
    TScratch s{::testing::TempDir() + "mapvane_tests_" + std::to_string(::getpid()) + "/"};
    std::filesystem::create_directories(s.dir);
    return s;
  }();
  return scratch.dir;
}

inline std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

// A file with these bytes in the scratch folder; its path.
inline std::string Write(const std::string& name, const std::string& bytes) {
  const std::string path = ScratchDir() + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

inline TRun Mapvane(const std::string& args) {
  const std::string base = ScratchDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // Imports measure texts, which loads fontconfig; under the leak checker its suppressed
  // allocations would otherwise be listed on standard error.
  const std::string command = std::string("LSAN_OPTIONS=\"${LSAN_OPTIONS:-}:print_suppressions=0\" '") +
                              MV_MAPVANE_PATH + "' " + args + " >'" + base + ".out' 2>'" + base + ".err'";
  TRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = Slurp(base + ".out");
  run.err = Slurp(base + ".err");
  return run;
}

}  // namespace mv::test
