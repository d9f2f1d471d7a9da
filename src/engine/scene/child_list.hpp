#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

class Transform;

// The ordered children of a transform (or the roots of a scene). Removing near either end
// costs no shifting of the rest: the front keeps a gap that later insertions refill, so
// children leaving in order (a piece giving its bits back) or in reverse stay cheap.
class ChildList {
 public:
  using const_iterator = Transform* const*;

  const_iterator begin() const { return _items.data() + _start; }
  const_iterator end() const { return _items.data() + _items.size(); }
  size_t size() const { return _items.size() - _start; }
  bool empty() const { return size() == 0; }
  Transform* operator[](size_t i) const { return _items[_start + i]; }
  Transform* front() const { return _items[_start]; }
  Transform* back() const { return _items.back(); }

  // Position of `t`, or -1.
  int IndexOf(const Transform* t) const {
    for (size_t i = _start; i < _items.size(); ++i)
      if (_items[i] == t) return static_cast<int>(i - _start);
    return -1;
  }

  void Reserve(size_t count) { _items.reserve(_start + count); }
  void PushBack(Transform* t) {
    // Reclaim the gap once it outgrows the children themselves; amortised O(1).
    if (_start > 0 && _start >= size()) {
      _items.erase(_items.begin(), _items.begin() + static_cast<std::ptrdiff_t>(_start));
      _start = 0;
    }
    _items.push_back(t);
  }

  // Inserts at `index` (clamped to 0..size()).
  void Insert(size_t index, Transform* t) {
    index = std::min(index, size());
    if (index == 0 && _start > 0) {
      _items[--_start] = t;
      return;
    }
    _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(_start + index), t);
  }

  // Removes `t`, keeping the order of the rest. Searches inwards from both ends at once and
  // shifts the shorter side. False when `t` is not here.
  bool Erase(const Transform* t) {
    size_t front = _start, back = _items.size();
    while (front < back) {
      if (_items[front] == t) return EraseAt(front);
      --back;
      if (_items[back] == t) return EraseAt(back);
      ++front;
    }
    return false;
  }

 private:
  bool EraseAt(size_t i) {
    if (i - _start < _items.size() - 1 - i) {
      std::move_backward(_items.begin() + static_cast<std::ptrdiff_t>(_start),
                         _items.begin() + static_cast<std::ptrdiff_t>(i),
                         _items.begin() + static_cast<std::ptrdiff_t>(i + 1));
      _items[_start++] = nullptr;
    } else {
      _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (empty()) {
      _items.clear();
      _start = 0;
    }
    return true;
  }

  std::vector<Transform*> _items;
  size_t _start = 0;
};

}  // namespace engine
