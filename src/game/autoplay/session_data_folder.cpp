/*
 * Gives the engine a uniquely named temporary data folder and deletes it again on destruction.
 */
#include "game/autoplay/session_data_folder.hpp"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/data_folder.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"

namespace pluxo {

bool SessionDataFolder::Create() {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "pluxo-autoplay-XXXXXX").string();
  // mkdtemp writes the unique name into the pattern itself, which is then the path.
  if (ec || !::mkdtemp(pattern.data())) {
    engine::Log::Error("[Autoplay] No data folder could be made in the temporary folder");
    return false;
  }
  // Stored before Use, so the destructor removes the folder even if the engine refuses it.
  _path = pattern;
  return engine::DataFolder::Use(_path);
}

SessionDataFolder::~SessionDataFolder() {
  if (_path.empty()) return;
  engine::Prefs::Close();
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

}  // namespace pluxo
