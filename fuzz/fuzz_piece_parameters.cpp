// Piece parameter files: never crash; an authored piece stays inside its assets folder.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/level/piece_author.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto piece = pluxo::AuthorPiece(text, error);
  if (!piece) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::string& path = piece->AssetPath;
  if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) std::abort();
  return 0;
}
