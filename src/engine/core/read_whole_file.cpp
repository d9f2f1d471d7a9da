/*
 * Copies a file's stream buffer into a string in binary mode, so line endings stay untouched and
 * an empty file gives an empty string.
 */
#include "engine/core/read_whole_file.hpp"

#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be opened";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = "cannot be read";
    return std::nullopt;
  }
  return text.str();
}

}  // namespace engine
