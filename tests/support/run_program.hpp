#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramRun {
  int exitCode = -1;  // -1 when it did not end by itself
  std::string out;
  std::string err;
};

// Runs `program` with `args` (no shell) and waits for it, reading what it writes to stdout and
// stderr. `inChild` runs in the child just before the program starts (environment, folder).
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::function<void()>& inChild = {});

}  // namespace testing_support
