#pragma once

#include <filesystem>

namespace pluxo {

// The persistent data folder the desktop SDKs write into.
std::filesystem::path DataFolderPath();

}  // namespace pluxo
