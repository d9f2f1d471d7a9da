#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The enabled components of one kind, with constant-time add and remove. Each member keeps
// its index in the list (SIZE_MAX while absent).
template <class T>
class ComponentList {
 public:
  const std::vector<T*>& items() const { return _items; }

  void Add(T* item, size_t& index) {
    if (index != SIZE_MAX) return;
    index = _items.size();
    _items.push_back(item);
    _indices.push_back(&index);
  }

  void Remove(size_t& index) {
    if (index == SIZE_MAX) return;
    size_t last = _items.size() - 1;
    _items[index] = _items[last];
    _indices[index] = _indices[last];
    *_indices[index] = index;
    _items.pop_back();
    _indices.pop_back();
    index = SIZE_MAX;
  }

 private:
  std::vector<T*> _items;
  std::vector<size_t*> _indices;
};

}  // namespace engine
