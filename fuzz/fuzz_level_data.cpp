// Level-data asset text: never crashes; whatever parses writes back and parses to the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/level/level_records_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto parsed = pluxo::ParseGameLevelMeta(text, error);
  if (!parsed) {
    if (error.empty()) std::abort();
    return 0;
  }
  auto again = pluxo::ParseGameLevelMeta(pluxo::GameLevelMetaText(*parsed), error);
  if (!again || !(*again == *parsed)) std::abort();
  return 0;
}
