#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The bytes of `file`, as they are. Empty with `error` set ("cannot be opened", "cannot be
// read") when the file cannot be opened or a read fails part way. A folder opens and reads as
// empty text, so callers check for a regular file first.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string& error);

}  // namespace engine
