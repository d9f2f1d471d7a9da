/*
 * Binds two folder options to a ProgramFolders, and in a second step puts the chosen folders to
 * use. Parsing only stores strings; the assets are settled before the data folder is started.
 */
#include "engine/platform/program_folders.hpp"

#include "engine/assets/asset_database.hpp"
#include "engine/core/data_folder.hpp"
#include "engine/platform/asset_root.hpp"
#include "engine/platform/command_line.hpp"

namespace engine {

namespace {

std::string Listed(const std::vector<std::filesystem::path>& folders) {
  std::string text;
  // The comma depends on text already being there, so the list never starts with one.
  for (const auto& folder : folders) text += (text.empty() ? "" : ", ") + folder.string();
  return text;
}

}  // namespace

void AddProgramFolderOptions(CLI::App& app, ProgramFolders& folders) {
  AddPathOption(
      app, "--data-dir", [&folders](const std::string& folder) { folders.dataDir = folder; },
      "The folder for preferences, level caches and the log")
      ->type_name("DIR")
      ->default_str(DataFolder::DefaultPath().string());
  // This search only supplies the default shown in the help. Its result is not stored in
  // `folders`, so UseProgramFolders searches again when the option is absent.
  const std::optional<std::filesystem::path> found = FindAssetRoot(AssetRootCandidates(RunningExecutable()));
  AddPathOption(
      app, "--assets", [&folders](const std::string& folder) { folders.assetsDir = folder; },
      "The assets folder; without it, the first found of: next to the program, its installed data, the source tree")
      ->type_name("DIR")
      ->default_str(found ? found->string() : "");
}

bool UseProgramFolders(const ProgramFolders& folders, std::string& error) {
  std::filesystem::path assets = folders.assetsDir;
  if (assets.empty()) {
    const std::vector<std::filesystem::path> candidates = AssetRootCandidates(RunningExecutable());
    const std::optional<std::filesystem::path> found = FindAssetRoot(candidates);
    if (!found) {
      error = "no assets folder found (looked in " + Listed(candidates) + "); name one with --assets DIR";
      return false;
    }
    assets = *found;
  } else if (!FindAssetRoot({assets})) {
    // A folder that was named gets the same check as the candidates, as a list of one, and a
    // failure does not fall back to the search.
    error = "no assets folder at " + assets.string();
    return false;
  }
  AssetDatabase::Instance().SetRoot(assets);
  if (!DataFolder::StartUp(folders.dataDir)) {
    error = "the data folder " + (folders.dataDir.empty() ? DataFolder::DefaultPath().string() : folders.dataDir) +
            " cannot be made";
    return false;
  }
  return true;
}

}  // namespace engine
