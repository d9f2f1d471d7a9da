#pragma once

namespace engine {

class Transform;

// Told when the world pose of a watched transform changes: it or an ancestor moved, was scaled
// or was re-parented. Observers are kept in an intrusive list, so watching allocates nothing;
// an observer must stop watching before it or the transform goes away, and must not start or
// stop watching from inside the call.
class TransformObserver {
 public:
  // `reparented`: the change came from a new parent of `changed` or of an ancestor.
  virtual void OnTransformChanged(Transform& changed, bool reparented) = 0;

 protected:
  TransformObserver() = default;
  TransformObserver(const TransformObserver&) = delete;
  TransformObserver& operator=(const TransformObserver&) = delete;
  virtual ~TransformObserver() = default;

 private:
  friend class Transform;
  TransformObserver* _nextObserver = nullptr;
};

}  // namespace engine
