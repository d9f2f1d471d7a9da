/*
 * Places the desktop SDK files in the process's current working directory.
 */
#include "game/platform/data_folder_path.hpp"

namespace pluxo {

std::filesystem::path DataFolderPath() { return "."; }

}  // namespace pluxo
