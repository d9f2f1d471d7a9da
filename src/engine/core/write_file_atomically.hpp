#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes `text` to a temporary file beside `file`, flushes it to disk and renames it over
// `file`, so that `file` holds either its old bytes or all of the new ones. Creates missing
// folders. False with `error` set (and no temporary file left) when any step fails.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text, std::string& error);

}  // namespace engine
