#pragma once

#include <memory>

namespace engine {

// Base of scene objects and components: knows whether it has been destroyed, and hands
// out a life token that weak handles (Ref) watch.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // True from the moment destruction is requested.
  bool IsDestroyed() const { return _destroyed; }
  std::weak_ptr<const void> LifeToken() const { return _life; }

 protected:
  void MarkDestroyed() { _destroyed = true; }

 private:
  std::shared_ptr<const void> _life = std::make_shared<char>(0);
  bool _destroyed = false;
};

}  // namespace engine
