/*
 * Checks an asset path purely as text, first for barred characters and then part by part.
 */
#include "engine/assets/asset_path.hpp"

namespace engine {

bool IsSafeAssetPath(std::string_view path) {
  // The explicit length 3 makes the NUL count as a barred character.
  if (path.empty() || path.front() == '/' || path.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos)
    return false;
  size_t start = 0;
  // With <=, a trailing '/' leaves an empty last part, so "a/" is refused.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace engine
