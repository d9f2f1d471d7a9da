/*
 * Turns a folder of JSON records into the sorted list of skins. LoadSkinCatalogue takes the paths
 * from RecordPaths, parses each text, passes over quest records and hands the rest to
 * ReadSkinData. A record that fails or repeats a name costs only itself: it is logged and the loop
 * goes on.
 */
#include "game/economy/skin_catalogue.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/core/log.hpp"
#include "game/economy/skin_data_json.hpp"

namespace pluxo {

namespace {

constexpr const char* LogTag = "[SkinManager] ";

// Asset paths (no extension) of the JSON files under `folder`, sorted.
std::vector<std::string> RecordPaths(std::string_view folder) {
  std::vector<std::string> paths;
  const std::filesystem::path root = engine::AssetDatabase::Instance().root();
  // With an error code the directory walk does not throw; a failed step ends it and the paths
  // found so far are kept.
  std::error_code ec;
  if (!std::filesystem::is_directory(root / folder, ec)) {
    engine::Log::Error(std::string(LogTag) + "No skin records: the asset folder \"" + std::string(folder) +
                       "\" does not exist");
    return paths;
  }
  for (auto it = std::filesystem::recursive_directory_iterator(root / folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    std::filesystem::path relative = std::filesystem::relative(it->path(), root, ec);
    relative.replace_extension();
    paths.push_back(relative.generic_string());
  }
  // Directory iteration has no defined order. Sorting settles which of two records with the same
  // name is kept and how records of equal order are ranked.
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace

std::vector<std::shared_ptr<SkinData>> LoadSkinCatalogue(std::string_view folder) {
  std::vector<std::shared_ptr<SkinData>> skins;
  std::map<std::string, std::string, std::less<>> pathByName;
  for (const std::string& path : RecordPaths(folder)) {
    const std::optional<std::string> text = engine::AssetDatabase::Instance().LoadText(path);
    // The false argument makes a syntax error yield a discarded value instead of an exception. A
    // text that did not load gives a null record, which is no quest record and so reaches the
    // error below.
    const nlohmann::json record = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    // Quest records that skins share live beside them.
    if (IsQuestRecord(record)) continue;
    std::string problem;
    std::unique_ptr<SkinData> skin;
    if (!text || record.is_discarded())
      problem = "it is not readable JSON";
    else
      skin = ReadSkinData(record, problem);
    if (!skin) {
      engine::Log::Error(std::string(LogTag) + "Skin record \"" + path + "\" is left out of the catalogue: " + problem);
      continue;
    }
    if (auto used = pathByName.find(skin->skinName); used != pathByName.end()) {
      engine::Log::Error(std::string(LogTag) + "Skin record \"" + path +
                         "\" is left out of the catalogue: its skinName \"" + skin->skinName +
                         "\" is already that of \"" + used->second + "\"");
      continue;
    }
    // A skin returned together with a problem lacks its picture but is still usable, so it stays
    // in the list.
    if (!problem.empty())
      engine::Log::Warning(std::string(LogTag) + "Skin \"" + skin->skinName + "\" (" + path + "): " + problem +
                           "; its cell shows no picture");
    pathByName.emplace(skin->skinName, path);
    skins.push_back(std::move(skin));
  }
  // Orders 2, 1, 2 from files a, b, c give b, a, c, and the loop below then warns once, about a
  // and c.
  std::stable_sort(skins.begin(), skins.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
  for (size_t i = 1; i < skins.size(); ++i)
    if (skins[i]->order == skins[i - 1]->order)
      engine::Log::Warning(std::string(LogTag) + "Skins \"" + skins[i - 1]->skinName + "\" and \"" +
                           skins[i]->skinName + "\" share the order " + std::to_string(skins[i]->order) +
                           "; they keep the order of their files");
  return skins;
}

}  // namespace pluxo
