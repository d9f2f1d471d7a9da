#pragma once

#include <memory>

namespace engine {

// What a tween animates, for killing by target and for noticing that it is gone.
// An identity (an address) plus, for engine objects, their life token: a tween whose target is
// destroyed stops without touching it. Build one from anything with LifeToken() and IsDestroyed()
// (scene objects, components, transforms), or from a bare identity that is never reported gone.
// The identity is the address of the object as passed, so kill with the same type you tweened with.
class TweenTarget {
 public:
  TweenTarget() = default;

  template <class T>
  requires requires(const T& t) {
    t.LifeToken();
    t.IsDestroyed();
  }
  TweenTarget(const T& object)  // NOLINT: implicit on purpose, `Kill(transform)` reads well
      : _id(&object),
        _life(object.LifeToken()),
        _watched(true),
        _isDestroyed([](const void* p) { return static_cast<const T*>(p)->IsDestroyed(); }) {}

  // An identity without a life token (a shared material, a plain value).
  static TweenTarget Identity(const void* id) {
    TweenTarget t;
    t._id = id;
    return t;
  }
  // An identity whose end is announced by `life` expiring.
  static TweenTarget Watched(const void* id, std::weak_ptr<const void> life) {
    TweenTarget t;
    t._id = id;
    t._life = std::move(life);
    t._watched = true;
    return t;
  }

  const void* id() const { return _id; }
  bool empty() const { return _id == nullptr; }
  // True once a watched target has been destroyed (or destruction was requested).
  bool IsGone() const {
    if (!_watched) return false;
    if (_life.expired()) return true;
    return _isDestroyed && _isDestroyed(_id);
  }
  bool operator==(const TweenTarget& o) const { return _id == o._id; }

 private:
  const void* _id = nullptr;
  std::weak_ptr<const void> _life;
  bool _watched = false;
  bool (*_isDestroyed)(const void*) = nullptr;
};

}  // namespace engine
