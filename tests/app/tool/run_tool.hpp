#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "run_program.hpp"

namespace tool_testing {

using RunResult = testing_support::ProgramRun;

// Runs pluxo-tool with `args` (no shell), with PLUXO_DATA_DIR set to `envFolder` when given.
inline RunResult RunTool(const std::vector<std::string>& args, const std::string& envFolder = {}) {
  return testing_support::RunProgram(PLUXO_TOOL_PATH, args, [&] {
    if (envFolder.empty())
      unsetenv("PLUXO_DATA_DIR");
    else
      setenv("PLUXO_DATA_DIR", envFolder.c_str(), 1);
  });
}

}  // namespace tool_testing
