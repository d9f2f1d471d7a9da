#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramRun {
  int exitCode = -1;  // -1 when it did not end by itself
  std::string out;    // what it wrote to stdout, and to stderr when asked
};

// Runs `program` with `args` (no shell) and waits for it. `inChild` runs in the child just
// before the program starts (environment, working folder).
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, bool withStderr,
                      const std::function<void()>& inChild = {});

}  // namespace testing_support
