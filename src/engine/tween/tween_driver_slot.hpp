#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "engine/tween/tween_driver.hpp"

namespace engine {

// Holds the driver of one tween record. A driver that fits is built inside the slot, so a record
// reused for a new tween takes its driver without allocating; a bigger one lives on the heap.
class TweenDriverSlot {
 public:
  // Room for a value driver of a quaternion (two small functions, a start and an end).
  static constexpr size_t Capacity = 128;

  TweenDriverSlot() = default;
  TweenDriverSlot(const TweenDriverSlot&) = delete;
  TweenDriverSlot& operator=(const TweenDriverSlot&) = delete;
  ~TweenDriverSlot() { Reset(); }

  template <class D, class... Args>
  D& Emplace(Args&&... args) {
    Reset();
    D* driver;
    if constexpr (sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t)) {
      driver = ::new (static_cast<void*>(_storage)) D(std::forward<Args>(args)...);
      _inPlace = true;
    } else {
      driver = new D(std::forward<Args>(args)...);
      _inPlace = false;
    }
    _driver = driver;
    return *driver;
  }
  void Adopt(std::unique_ptr<TweenDriver> driver) {
    Reset();
    _driver = driver.release();
    _inPlace = false;
  }
  // The driver's destructor may run captured state's destructors; the slot is empty by then.
  void Reset() {
    TweenDriver* driver = std::exchange(_driver, nullptr);
    if (!driver) return;
    if (_inPlace)
      driver->~TweenDriver();
    else
      delete driver;
  }

  explicit operator bool() const { return _driver != nullptr; }
  TweenDriver* operator->() const { return _driver; }

 private:
  alignas(std::max_align_t) std::byte _storage[Capacity];
  TweenDriver* _driver = nullptr;
  bool _inPlace = false;
};

}  // namespace engine
