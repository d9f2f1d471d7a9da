// Piece parameter files: never crash; an authored piece stays inside its assets folder.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/level/piece_author.hpp"

namespace {

// A relative path of plain components: none empty, "." or "..". Dots inside a name are fine.
bool StaysInsideItsFolder(std::string_view path) {
  if (path.empty()) return false;
  size_t start = 0;
  while (true) {
    const size_t end = path.find('/', start);
    const std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string_view::npos) return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto piece = pluxo::AuthorPiece(text, error);
  if (!piece) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (!StaysInsideItsFolder(piece->AssetPath)) std::abort();
  return 0;
}
