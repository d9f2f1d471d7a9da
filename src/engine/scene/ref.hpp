#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/assert.hpp"
#include "engine/scene/object.hpp"

namespace engine {

// Weak handle to a scene object, component or transform (anything with LifeToken() and
// IsDestroyed()). Reads as absent (nullptr) once its target is destroyed, so a reference
// kept across frames never dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : _p(p) {
    if (p) _life = p->LifeToken();
  }
  Ref(T& p) : Ref(&p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  T* get() const {
    if (!_p || _life.expired() || _p->IsDestroyed()) return nullptr;
    return _p;
  }
  // Dereferencing is for a target known to be alive; test the Ref (or use get()) when it may not be.
  T* operator->() const {
    T* target = get();
    PLUXO_ASSERT(target, "A dead Ref is dereferenced");
    return target;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { *this = Ref(); }

 private:
  T* _p = nullptr;
  std::weak_ptr<const void> _life;
};

}  // namespace engine
