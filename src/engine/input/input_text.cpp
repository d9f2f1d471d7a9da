#include "engine/input/input_event.hpp"

#include <algorithm>

namespace engine {

InputText InputText::Take(std::string_view& text) {
  size_t n = std::min(text.size(), MaxBytes);
  // Back off continuation bytes (10xxxxxx) so that the cut falls before a character's first byte.
  if (n < text.size())
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  if (n == 0 && !text.empty()) n = std::min(text.size(), MaxBytes);  // no boundary in reach: bytes as they are
  InputText t;
  std::copy_n(text.begin(), n, t.bytes.begin());
  t.size = static_cast<uint8_t>(n);
  text.remove_prefix(n);
  return t;
}

}  // namespace engine
