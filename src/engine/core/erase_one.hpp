#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Removes the one occurrence of `value` from an ordered list, keeping the order of the rest.
// Searches inwards from both ends at once: objects usually leave near the front (in list
// order) or near the back (in reverse order), so either way this stays short.
template <class T>
bool EraseOne(std::vector<T>& items, const T& value) {
  size_t front = 0;
  size_t back = items.size();
  while (front < back) {
    if (items[front] == value) {
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(front));
      return true;
    }
    --back;
    if (items[back] == value) {
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(back));
      return true;
    }
    ++front;
  }
  return false;
}

}  // namespace engine
