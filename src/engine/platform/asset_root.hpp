#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// Where a program looks for its assets when it is not told, in order: "assets" next to the
// executable, the installed data folder (<prefix>/share/pluxo-ball/assets for a program in
// <prefix>/bin), then the assets folder of the source tree the program was built from.
std::vector<std::filesystem::path> AssetRootCandidates(const std::filesystem::path& executable);

// The running program's file; empty when the system does not say.
std::filesystem::path RunningExecutable();

// The first of `candidates` that is a folder, or nothing.
std::optional<std::filesystem::path> FindAssetRoot(const std::vector<std::filesystem::path>& candidates);

}  // namespace engine
