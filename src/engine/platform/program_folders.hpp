#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace engine {

// The folders a program is told on its command line.
struct ProgramFolders {
  std::string dataDir;  // --data-dir DIR: the persistent data folder; empty means the default
};

// Declares --data-dir on `app`; a parse writes into `folders`, which must outlive it.
void AddProgramFolderOptions(CLI::App& app, ProgramFolders& folders);

// Uses the chosen data folder (or the default), creating it, and appends the log there. False,
// logged, when it cannot be made. Call it once the command line is accepted, so that a refused
// line or a help request touches nothing.
bool UseProgramFolders(const ProgramFolders& folders);

}  // namespace engine
