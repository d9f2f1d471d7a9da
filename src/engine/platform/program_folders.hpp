#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace engine {

// The folders a program is told on its command line.
struct ProgramFolders {
  std::string dataDir;    // --data-dir DIR: the persistent data folder; empty means the default
  std::string assetsDir;  // --assets DIR: the assets; empty means they are looked for (AssetRootCandidates)
};

// Declares --data-dir and --assets on `app`; a parse writes into `folders`, which must outlive it.
void AddProgramFolderOptions(CLI::App& app, ProgramFolders& folders);

// Makes the assets (given or found) the asset database's root, then uses the chosen data folder
// (or the default), creating it, and appends the log there. False with `error` set when there
// are no assets (then nothing is made) or the data folder cannot be made. Call it once the
// command line is accepted, so that a refused line or a help request touches nothing.
bool UseProgramFolders(const ProgramFolders& folders, std::string& error);

}  // namespace engine
