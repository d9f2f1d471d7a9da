#include "engine/platform/program_folders.hpp"

#include "engine/core/data_folder.hpp"
#include "engine/platform/command_line.hpp"

namespace engine {

void AddProgramFolderOptions(CLI::App& app, ProgramFolders& folders) {
  AddPathOption(
      app, "--data-dir", [&folders](const std::string& folder) { folders.dataDir = folder; },
      "The folder for preferences, level caches and the log")
      ->type_name("DIR")
      ->default_str(DataFolder::DefaultPath().string());
}

bool UseProgramFolders(const ProgramFolders& folders) { return DataFolder::StartUp(folders.dataDir); }

}  // namespace engine
