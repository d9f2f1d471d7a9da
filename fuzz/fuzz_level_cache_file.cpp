// Level cache file contents: never crash; whatever parses serialises and parses to the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/level/level_cache_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto parsed = pluxo::LevelCacheFile::Parse(text, error);
  if (!parsed) {
    if (error.empty()) std::abort();
    return 0;
  }
  auto again = pluxo::LevelCacheFile::Parse(pluxo::LevelCacheFile::Serialize(*parsed), error);
  if (!again || !(*again == *parsed)) std::abort();
  return 0;
}
