/*
 * Lists the folders that may hold the assets, based on where the executable lies, and picks the
 * first that exists.
 */
#include "engine/platform/asset_root.hpp"

#include <system_error>

namespace engine {

std::vector<std::filesystem::path> AssetRootCandidates(const std::filesystem::path& executable) {
  std::vector<std::filesystem::path> candidates;
  if (!executable.empty()) {
    const std::filesystem::path folder = executable.parent_path();
    candidates.push_back(folder / "assets");
    // For /opt/game/bin/tool this gives /opt/game/share/pluxo-ball/assets.
    candidates.push_back((folder.parent_path() / "share" / "pluxo-ball" / "assets").lexically_normal());
  }
  candidates.emplace_back(PLUXO_SOURCE_ASSETS_DIR);
  return candidates;
}

std::filesystem::path RunningExecutable() {
  std::error_code ec;
  // Linux keeps a link to the running program here; elsewhere the read fails and the result is
  // empty.
  std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : executable;
}

std::optional<std::filesystem::path> FindAssetRoot(const std::vector<std::filesystem::path>& candidates) {
  for (const std::filesystem::path& candidate : candidates) {
    // With an error code, an unreadable candidate is skipped instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_directory(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

}  // namespace engine
